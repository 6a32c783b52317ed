-- Converts a database that the earlier programs filled through a latin1 connection, so that
-- every text reads as those programs showed it. They announce no character set; on a server
-- whose connections default to latin1 (MySQL 5's default) the server took each UTF-8 byte
-- they sent for one latin1 character, in the values and in the names of the tables and
-- columns made through such a connection (every staff table, and fixed tables made by hand
-- that way). Our programs announce utf8mb4 and would read those bytes as other characters.
--
-- A database is taken for such a one when some name or value, read back in latin1, is
-- UTF-8 with characters beyond ASCII. Then, table by table:
-- - each latin1 text column whose bytes are all UTF-8 becomes utf8mb4 holding those bytes;
--   userer.pass holds passwords as typed, in GBK, and is read as GBK instead;
-- - a utf8 or utf8mb4 text column that holds such latin1 characters (a column in utf8 that
--   the connection wrote into) gets the bytes those characters stand for;
-- - a table or column name made that way gets the name it was made with;
-- - a key that would grow past what its engine takes keeps as many characters as fit
--   (InnoDB tables with compact rows move to dynamic rows, as utf8mb4 rows need the room);
-- - a latin1 column whose bytes are not UTF-8 is genuine latin1 text, and a utf8 column that
--   also holds other text was written another way too: both are left as they are, and said.
-- The database's own default becomes utf8mb4, for the staff tables made from then on.
-- A database that shows none of this (genuinely latin1, or UTF-8 already) is not touched.
--
-- Each table is copied into a new one that has the converted definition and values, and
-- one RENAME TABLE puts the copy in its place: the table is converted whole or not at all.
-- A run cut off in the middle leaves such a copy beside its table (named "~utf8mb4~..."
-- before the swap, "~latin1~..." after it); the next run removes it first, then goes on.
-- Tables that show nothing themselves come first, so that until the last table is done the
-- ones left still show what the database is. The programs must be stopped meanwhile: a row
-- written between the copy and the swap would stay in the old table.
--
-- Run in three sessions, each feeding the next: this script reads the catalogue and writes
-- a survey, one statement per table that reads its values; the survey writes the plan, one
-- row per table holding its statements and a SELECT of what they changed; the plan does it.
-- None of them writes anything before the plan. The first two read with the server's
-- non-strict mode, in which a value that is not UTF-8 gives a warning, not an error.

SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';
SET SESSION group_concat_max_len = 1073741824;
SET @latin1_mariadb = VERSION() LIKE '%MariaDB%';

-- Copies that a cut run left behind. One made before its swap holds a part of a table that
-- is still in place; one after it holds the table as it was, whose converted copy is in
-- place: either may go.
SELECT CONCAT('SELECT ',
              QUOTE(CONCAT('DROP TABLE `', REPLACE(t.TABLE_NAME, '`', '``'), '`;\n',
                           'SELECT ', QUOTE(CONCAT(t.TABLE_NAME, ': removed, a copy that an upgrade cut off in the middle left behind')),
                           ';')),
              ';') AS survey
FROM information_schema.TABLES t
WHERE t.TABLE_SCHEMA = DATABASE() AND (t.TABLE_NAME LIKE '~utf8mb4~%' OR t.TABLE_NAME LIKE '~latin1~%')
ORDER BY t.TABLE_NAME;

-- Every column of every table, with what it would become. A name is one made through a
-- latin1 connection when it reads in latin1 without loss and those bytes are UTF-8 that
-- holds more than ASCII; it is then renamed to that UTF-8. A text column in latin1, utf8 or
-- utf8mb4 is a candidate, its bytes read in `target`: GBK for the passwords, else UTF-8.
CREATE TEMPORARY TABLE latin1_columns (KEY (table_name, column_name)) AS
SELECT n.TABLE_NAME AS table_name, n.COLUMN_NAME AS column_name, n.ORDINAL_POSITION AS place,
       n.ENGINE AS engine, n.ROW_FORMAT AS row_format, n.AUTO_INCREMENT AS auto_increment, n.tied,
       CASE n.TABLE_NAME WHEN 'userer' THEN 4 WHEN 'kaoqinbiao' THEN 3 WHEN 'liuyan' THEN 2 ELSE 1 END AS step,
       IF(n.table_fits AND CAST(CONVERT(n.table_bytes USING utf8mb4) AS BINARY) = n.table_bytes
            AND CHAR_LENGTH(CONVERT(n.table_bytes USING utf8mb4)) < CHAR_LENGTH(n.TABLE_NAME),
          CONVERT(n.table_bytes USING utf8mb4), NULL) AS table_recovered,
       IF(n.column_fits AND CAST(CONVERT(n.column_bytes USING utf8mb4) AS BINARY) = n.column_bytes
            AND CHAR_LENGTH(CONVERT(n.column_bytes USING utf8mb4)) < CHAR_LENGTH(n.COLUMN_NAME),
          CONVERT(n.column_bytes USING utf8mb4), NULL) AS column_recovered,
       n.CHARACTER_SET_NAME = 'latin1' AND n.is_text AS is_latin1,
       IF(n.is_text AND NOT n.is_computed AND n.CHARACTER_SET_NAME IN ('latin1', 'utf8', 'utf8mb3', 'utf8mb4'),
          IF(n.TABLE_NAME = 'userer' AND n.COLUMN_NAME = 'pass', 'gbk', 'utf8mb4'), NULL) AS target,
       n.is_computed, n.DATA_TYPE AS data_type, n.CHARACTER_MAXIMUM_LENGTH AS max_length,
       n.CHARACTER_OCTET_LENGTH AS octet_length,
       CONCAT('`', REPLACE(n.COLUMN_NAME, '`', '``'), '`') AS quoted,
       -- The definition with a new name: the type, then the character set, then the rest.
       n.COLUMN_TYPE AS column_type,
       IFNULL(CONCAT(' CHARACTER SET ', n.CHARACTER_SET_NAME, ' COLLATE ', n.COLLATION_NAME), '') AS own_character_set,
       CONCAT(' CHARACTER SET utf8mb4 COLLATE ', IF(n.COLLATION_NAME LIKE '%\_bin', 'utf8mb4_bin', 'utf8mb4_general_ci'))
         AS new_character_set,
       IF(n.IS_NULLABLE = 'YES', ' NULL', ' NOT NULL') AS nullability,
       -- MariaDB lists a default as an expression (a text quoted, NULL as NULL); MySQL lists
       -- the value itself, and no default as NULL.
       CASE WHEN @latin1_mariadb THEN IFNULL(CONCAT(' DEFAULT ', n.COLUMN_DEFAULT), '')
            WHEN n.COLUMN_DEFAULT IS NULL THEN ''
            WHEN n.EXTRA LIKE '%DEFAULT_GENERATED%' THEN CONCAT(' DEFAULT (', n.COLUMN_DEFAULT, ')')
            WHEN n.DATA_TYPE IN ('timestamp', 'datetime') AND n.COLUMN_DEFAULT LIKE 'current_timestamp%'
              THEN CONCAT(' DEFAULT ', n.COLUMN_DEFAULT)
            ELSE CONCAT(' DEFAULT ', QUOTE(n.COLUMN_DEFAULT)) END AS own_default,
       -- A text default made through latin1 too gets its UTF-8 as well.
       IF(n.default_fits AND CAST(CONVERT(n.default_bytes USING utf8mb4) AS BINARY) = n.default_bytes
            AND CHAR_LENGTH(CONVERT(n.default_bytes USING utf8mb4)) < CHAR_LENGTH(n.default_text),
          CONCAT(' DEFAULT ', QUOTE(CONVERT(n.default_bytes USING utf8mb4))), NULL) AS recovered_default,
       CONCAT(IF(n.EXTRA LIKE '%auto_increment%', ' AUTO_INCREMENT', ''),
              IF(LOCATE('on update ', n.EXTRA) > 0, CONCAT(' ', SUBSTRING(n.EXTRA, LOCATE('on update ', n.EXTRA))), ''),
              IF(n.COLUMN_COMMENT <> '', CONCAT(' COMMENT ', QUOTE(n.COLUMN_COMMENT)), '')) AS extras
FROM (
  SELECT c.*,
         CAST(CONVERT(c.TABLE_NAME USING latin1) AS BINARY) AS table_bytes,
         CAST(CONVERT(CONVERT(c.TABLE_NAME USING latin1) USING utf8mb4) AS BINARY)
           = CAST(CONVERT(c.TABLE_NAME USING utf8mb4) AS BINARY) AS table_fits,
         CAST(CONVERT(c.COLUMN_NAME USING latin1) AS BINARY) AS column_bytes,
         CAST(CONVERT(c.default_text USING latin1) AS BINARY) AS default_bytes,
         CAST(CONVERT(CONVERT(c.default_text USING latin1) USING utf8mb4) AS BINARY)
           = CAST(CONVERT(c.default_text USING utf8mb4) AS BINARY) AS default_fits,
         CAST(CONVERT(CONVERT(c.COLUMN_NAME USING latin1) USING utf8mb4) AS BINARY)
           = CAST(CONVERT(c.COLUMN_NAME USING utf8mb4) AS BINARY) AS column_fits
  FROM (
    SELECT c.TABLE_NAME, c.COLUMN_NAME, c.ORDINAL_POSITION, c.COLUMN_DEFAULT, c.IS_NULLABLE, c.DATA_TYPE,
           c.CHARACTER_MAXIMUM_LENGTH, c.CHARACTER_OCTET_LENGTH, c.CHARACTER_SET_NAME, c.COLLATION_NAME,
           c.COLUMN_TYPE, c.EXTRA, c.COLUMN_COMMENT, t.ENGINE, t.ROW_FORMAT, t.AUTO_INCREMENT,
           tied.table_name IS NOT NULL AS tied,
           c.DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext') AS is_text,
           c.EXTRA LIKE '%VIRTUAL%' OR c.EXTRA LIKE '%STORED%' OR c.EXTRA LIKE '%PERSISTENT%' AS is_computed,
           -- A default text as it stands (MariaDB quotes it: taken only without quotes or
           -- backslashes inside).
           CASE WHEN c.DATA_TYPE NOT IN ('char', 'varchar') THEN NULL
                WHEN NOT @latin1_mariadb THEN IF(c.EXTRA LIKE '%DEFAULT_GENERATED%', NULL, c.COLUMN_DEFAULT)
                WHEN c.COLUMN_DEFAULT LIKE '''%''' AND CHAR_LENGTH(c.COLUMN_DEFAULT) > 2
                     AND LOCATE('''', SUBSTRING(c.COLUMN_DEFAULT, 2, CHAR_LENGTH(c.COLUMN_DEFAULT) - 2)) = 0
                     AND LOCATE('\\', c.COLUMN_DEFAULT) = 0
                  THEN SUBSTRING(c.COLUMN_DEFAULT, 2, CHAR_LENGTH(c.COLUMN_DEFAULT) - 2) END AS default_text
    FROM information_schema.COLUMNS c
    JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME
    -- Tables with triggers or foreign keys: a copy put in their place would have neither.
    LEFT JOIN (SELECT EVENT_OBJECT_TABLE AS table_name FROM information_schema.TRIGGERS
               WHERE EVENT_OBJECT_SCHEMA = DATABASE()
               UNION SELECT TABLE_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS
               WHERE CONSTRAINT_SCHEMA = DATABASE()
               UNION SELECT REFERENCED_TABLE_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS
               WHERE CONSTRAINT_SCHEMA = DATABASE()) tied ON tied.table_name = c.TABLE_NAME
    WHERE c.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE'
      AND t.TABLE_NAME NOT LIKE '~utf8mb4~%' AND t.TABLE_NAME NOT LIKE '~latin1~%'
  ) c
) n;

-- Only a database with a latin1 text column or a name made through latin1 is surveyed.
SET @latin1_seen = (SELECT IFNULL(MAX(is_latin1 OR table_recovered IS NOT NULL OR column_recovered IS NOT NULL), 0)
                    FROM latin1_columns);

-- The keys that would grow too long: InnoDB takes 3072 bytes a key, other engines 1000.
-- InnoDB with compact rows takes 767 bytes a column: such tables get dynamic rows, but an
-- ordinary key is still made to fit 767 bytes a column, as old servers that cannot make
-- dynamic rows keep them compact; a unique key is shortened only where it must, as a
-- shorter one would refuse rows that it takes now. A candidate counts 4 bytes a character,
-- other columns their size (at most 8 bytes unless texts). When a key does not fit, each
-- candidate in it keeps an equal share of the room the others leave. The key is made anew
-- only when one of its candidates is converted.
CREATE TEMPORARY TABLE latin1_key_room (KEY (table_name, index_name)) AS
SELECT s.TABLE_NAME AS table_name, s.INDEX_NAME AS index_name,
       MAX(IF(c.engine = 'InnoDB', IF(c.row_format IN ('Compact', 'Redundant') AND s.NON_UNIQUE, 767, 3072), 1000))
         AS column_limit,
       MAX(IF(c.engine = 'InnoDB', 3072, 1000)) AS key_limit,
       SUM(c.target IS NOT NULL) AS candidates,
       SUM(IF(c.target IS NOT NULL, 0, IFNULL(IFNULL(s.SUB_PART, c.max_length) * c.octet_length / c.max_length, 8)))
         AS other_bytes,
       MAX(IF(c.target IS NOT NULL, IFNULL(s.SUB_PART, c.max_length) * 4, 0)) AS largest_part,
       SUM(IF(c.target IS NOT NULL, IFNULL(s.SUB_PART, c.max_length) * 4,
              IFNULL(IFNULL(s.SUB_PART, c.max_length) * c.octet_length / c.max_length, 8))) AS key_bytes,
       COUNT(*) = COUNT(c.column_name) AS on_columns_only
FROM information_schema.STATISTICS s
LEFT JOIN latin1_columns c ON c.table_name = s.TABLE_NAME AND c.column_name = s.COLUMN_NAME
WHERE s.TABLE_SCHEMA = DATABASE() AND s.INDEX_TYPE = 'BTREE' AND @latin1_seen
GROUP BY s.TABLE_NAME, s.INDEX_NAME;

CREATE TEMPORARY TABLE latin1_keys AS
SELECT p.table_name,
       CONCAT('(', GROUP_CONCAT(IF(p.target IS NULL, NULL, CONCAT('u.converted', p.place)) SEPARATOR ' OR '), ')')
         AS condition_sql,
       CONCAT(IF(p.index_name = 'PRIMARY', 'DROP PRIMARY KEY, ADD PRIMARY KEY',
                 CONCAT('DROP KEY `', REPLACE(p.index_name, '`', '``'), '`, ADD ', IF(p.NON_UNIQUE = 0, 'UNIQUE ', ''),
                        'KEY `', REPLACE(p.index_name, '`', '``'), '`')),
              ' (', GROUP_CONCAT(p.part ORDER BY p.SEQ_IN_INDEX SEPARATOR ', '), ')') AS clause,
       CONCAT('key ', p.index_name, ' kept to ', GROUP_CONCAT(p.part ORDER BY p.SEQ_IN_INDEX SEPARATOR ', '),
              ', to fit') AS note
FROM (
  SELECT r.table_name, r.index_name, s.NON_UNIQUE, s.SEQ_IN_INDEX, c.target, c.place,
         CONCAT('`', REPLACE(IFNULL(c.column_recovered, c.column_name), '`', '``'), '`',
                CASE WHEN c.target IS NOT NULL
                       AND LEAST(IFNULL(s.SUB_PART, c.max_length),
                                 FLOOR(LEAST(r.column_limit, FLOOR((r.key_limit - r.other_bytes) / r.candidates)) / 4))
                           < c.max_length
                       THEN CONCAT('(', LEAST(IFNULL(s.SUB_PART, c.max_length),
                                              FLOOR(LEAST(r.column_limit,
                                                          FLOOR((r.key_limit - r.other_bytes) / r.candidates)) / 4)),
                                   ')')
                     WHEN c.target IS NULL AND s.SUB_PART IS NOT NULL THEN CONCAT('(', s.SUB_PART, ')')
                     ELSE '' END) AS part
  FROM latin1_key_room r
  JOIN information_schema.STATISTICS s
    ON s.TABLE_SCHEMA = DATABASE() AND s.TABLE_NAME = r.table_name AND s.INDEX_NAME = r.index_name
  JOIN latin1_columns c ON c.table_name = s.TABLE_NAME AND c.column_name = s.COLUMN_NAME
  WHERE r.candidates > 0 AND r.on_columns_only AND (r.largest_part > r.column_limit OR r.key_bytes > r.key_limit)
) p
GROUP BY p.table_name, p.index_name, p.NON_UNIQUE;

-- What the survey starts with: a session that reads values without failing on those that
-- are not UTF-8, and the table it collects the plan in.
SELECT CONCAT('SET SESSION sql_mode = ''NO_ENGINE_SUBSTITUTION'';\n',
              'CREATE TEMPORARY TABLE latin1_survey (evidence INT NOT NULL, converts INT NOT NULL, step INT NOT NULL, ',
              'name VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL, ',
              'unit LONGTEXT CHARACTER SET utf8mb4 NULL);') AS survey
FROM DUAL WHERE @latin1_seen;

-- One statement per table: it reads each candidate's values once and adds the table's row
-- to the plan: its statements when it is to be converted, only what stays as it is when
-- that is all, and whether it shows a latin1 filling itself (`evidence`).
-- Per candidate N: badN counts values that are not text of its target, wideN says some
-- value holds more than ASCII; convertedN is whether it is converted.
SELECT CONCAT(
  'INSERT INTO latin1_survey (evidence, converts, step, name, unit)\n',
  'SELECT u.evidence, u.converts, ', t.step, ', ', QUOTE(t.table_name), ',\n',
  ' IF(u.converts, CONCAT(',
      QUOTE('CREATE TABLE '), ', u.scratch, ', QUOTE(' LIKE '), ', u.source, ', QUOTE(';\n'), ',\n',
  '   IFNULL(CONCAT(', QUOTE('ALTER TABLE '), ', u.scratch, ', QUOTE(' '), ', NULLIF(CONCAT_WS(', QUOTE(', '), ', ',
        t.alter_items, '), ', QUOTE(''), '), ', QUOTE(';\n'), '), ', QUOTE(''), '),\n',
  '   ', QUOTE('INSERT INTO '), ', u.scratch, ', QUOTE(CONCAT(' (', t.insert_columns, ') SELECT ')), ', ',
        'CONCAT_WS(', QUOTE(', '), ', ', t.select_items, '), ', QUOTE(' FROM '), ', u.source, ', QUOTE(';\n'), ',\n',
  '   ', QUOTE('RENAME TABLE '), ', u.source, ', QUOTE(' TO '), ', u.old, ', QUOTE(', '), ', u.scratch, ', QUOTE(' TO '),
        ', u.final, ', QUOTE(';\n'), ',\n',
  '   ', QUOTE('DROP TABLE '), ', u.old, ', QUOTE(';\n'), ',\n',
  '   ', QUOTE('SELECT '), ', QUOTE(CONCAT(', QUOTE(CONCAT(t.final_name, ': ')), ', CONCAT_WS(', QUOTE('; '), ',\n',
  '     CONCAT(', QUOTE('read as the UTF-8 that a latin1 connection stored, now utf8mb4: '), ', u.utf8_list),\n',
  '     CONCAT(', QUOTE('read as the GBK of typed passwords, now utf8mb4: '), ', u.gbk_list),\n',
  '     ', t.static_notes, ',\n',
  '     ', t.key_notes, ',\n',
  '     CONCAT(', QUOTE('left as latin1, not UTF-8: '), ', u.left_latin1),\n',
  '     CONCAT(', QUOTE('left as latin1, not GBK: '), ', u.left_gbk),\n',
  '     CONCAT(', QUOTE('left as they are, also holding text not stored through latin1: '), ', u.left_mixed),\n',
  '     CONCAT(u.row_count, IF(u.row_count = 1, ', QUOTE(' row'), ', ', QUOTE(' rows'), '))))), ', QUOTE(';'), '),\n',
  '  IF(CONCAT_WS(', QUOTE(''), ', u.tied_note, u.left_latin1, u.left_gbk, u.left_mixed) = ', QUOTE(''), ', NULL, CONCAT(',
      QUOTE('SELECT '), ', QUOTE(CONCAT(', QUOTE(CONCAT(t.table_name, ': ')), ', CONCAT_WS(', QUOTE('; '), ', u.tied_note,\n',
  '     CONCAT(', QUOTE('left as latin1, not UTF-8: '), ', u.left_latin1),\n',
  '     CONCAT(', QUOTE('left as latin1, not GBK: '), ', u.left_gbk),\n',
  '     CONCAT(', QUOTE('left as they are, also holding text not stored through latin1: '), ', u.left_mixed)))), ',
        QUOTE(';'), ')))\n',
  'FROM (SELECT s.*, ', t.static_change, ' OR ', t.evidence_terms, ' AS evidence,\n',
  '             NOT ', t.tied, ' AND (', t.static_change, ' OR ', t.converted_terms, ') AS converts, ',
                   t.converted_terms, ' AS any_converted,\n',
  '             IF(', t.tied, ' AND (', t.static_change, ' OR ', t.converted_terms, '), ',
                   QUOTE('left as it is, as a converted copy would lack its triggers or foreign keys: convert it by hand'),
                   ', NULL) AS tied_note,\n',
  '             ', QUOTE(t.scratch), ' AS scratch, ', QUOTE(t.source), ' AS source, ', QUOTE(t.old), ' AS old, ',
                   QUOTE(CONCAT('`', REPLACE(t.final_name, '`', '``'), '`')), ' AS final,\n',
  '             NULLIF(CONCAT_WS(', QUOTE(', '), ', ', t.utf8_items, '), ', QUOTE(''), ') AS utf8_list,\n',
  '             NULLIF(CONCAT_WS(', QUOTE(', '), ', ', t.gbk_items, '), ', QUOTE(''), ') AS gbk_list,\n',
  '             NULLIF(CONCAT_WS(', QUOTE(', '), ', ', t.left_latin1_items, '), ', QUOTE(''), ') AS left_latin1,\n',
  '             NULLIF(CONCAT_WS(', QUOTE(', '), ', ', t.left_gbk_items, '), ', QUOTE(''), ') AS left_gbk,\n',
  '             NULLIF(CONCAT_WS(', QUOTE(', '), ', ', t.left_mixed_items, '), ', QUOTE(''), ') AS left_mixed\n',
  '      FROM (SELECT f.*', t.converted_flags, '\n',
  '            FROM (SELECT COUNT(*) AS row_count', t.aggregates, '\n',
  '                  FROM ', t.source, ') f) s) u;') AS survey
FROM (
  SELECT c.table_name, MAX(c.step) AS step,
         IFNULL(MAX(c.table_recovered), c.table_name) AS final_name,
         CONCAT('`', REPLACE(c.table_name, '`', '``'), '`') AS source,
         CONCAT('`~utf8mb4~', LEFT(MD5(c.table_name), 16), '`') AS scratch,
         CONCAT('`~latin1~', LEFT(MD5(c.table_name), 16), '`') AS old,
         IF(MAX(c.table_recovered IS NOT NULL OR c.column_recovered IS NOT NULL), '1', '0') AS static_change,
         IF(MAX(c.tied), '1', '0') AS tied,
         IFNULL(GROUP_CONCAT(IF(c.target = 'utf8mb4', CONCAT('(s.converted', c.place, ' AND s.wide', c.place, ')'), NULL)
                             SEPARATOR ' OR '), '0') AS evidence_terms,
         CONCAT('(', IFNULL(GROUP_CONCAT(IF(c.target IS NULL, NULL, CONCAT('s.converted', c.place)) SEPARATOR ' OR '),
                            '0'), ')') AS converted_terms,
         IFNULL(GROUP_CONCAT(IF(c.target IS NULL, NULL,
                                CONCAT(', ', IF(c.is_latin1, CONCAT('f.bad', c.place, ' = 0'),
                                                CONCAT('f.bad', c.place, ' = 0 AND f.wide', c.place)),
                                       ' AS converted', c.place))
                             ORDER BY c.place SEPARATOR ''), '') AS converted_flags,
         IFNULL(GROUP_CONCAT(IF(c.target IS NULL, NULL,
                                CONCAT(', IFNULL(SUM(', c.quoted, ' IS NOT NULL AND NOT IFNULL(', c.readable, ', 0)), 0) AS bad',
                                       c.place, ', IFNULL(MAX(IFNULL(', c.readable, ' AND LENGTH(', c.bytes,
                                       ') > CHAR_LENGTH(', c.decoded, '), 0)), 0) AS wide', c.place))
                             ORDER BY c.place SEPARATOR ''), '') AS aggregates,
         CONCAT_WS(', ',
                   GROUP_CONCAT(CASE WHEN c.target IS NOT NULL
                                       THEN CONCAT('IF(u.converted', c.place, ', ',
                                                   QUOTE(CONCAT('CHANGE ', c.quoted, ' ', c.new_quoted, ' ', c.column_type,
                                                                c.new_character_set, c.nullability,
                                                                IFNULL(c.recovered_default, c.own_default), c.extras)),
                                                   ', ', QUOTE(c.renaming), ')')
                                     WHEN c.renaming IS NOT NULL THEN QUOTE(c.renaming) END
                                ORDER BY c.place SEPARATOR ', '),
                   MAX(k.items),
                   CONCAT('IF(', CONCAT('(', IFNULL(GROUP_CONCAT(IF(c.target IS NULL, NULL, CONCAT('u.converted', c.place))
                                                                 SEPARATOR ' OR '), '0'), ')'),
                          ', ', QUOTE(CONCAT('DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci',
                                             IF(MAX(c.engine) = 'InnoDB' AND MAX(c.row_format) IN ('Compact', 'Redundant'),
                                                ', ROW_FORMAT=DYNAMIC', ''))), ', NULL)'),
                   IF(MAX(c.auto_increment) IS NULL, NULL, QUOTE(CONCAT('AUTO_INCREMENT = ', MAX(c.auto_increment)))))
           AS alter_items,
         GROUP_CONCAT(IF(c.is_computed, NULL, c.new_quoted) ORDER BY c.place SEPARATOR ', ') AS insert_columns,
         GROUP_CONCAT(CASE WHEN c.is_computed THEN NULL
                           WHEN c.target IS NOT NULL
                             THEN CONCAT('IF(u.converted', c.place, ', ', QUOTE(c.decoded), ', ', QUOTE(c.quoted), ')')
                           ELSE QUOTE(c.quoted) END
                      ORDER BY c.place SEPARATOR ', ') AS select_items,
         IFNULL(GROUP_CONCAT(IF(c.target = 'utf8mb4', CONCAT('IF(s.converted', c.place, ', ', QUOTE(c.new_name), ', NULL)'), NULL)
                             ORDER BY c.place SEPARATOR ', '), 'NULL') AS utf8_items,
         IFNULL(GROUP_CONCAT(IF(c.target = 'gbk', CONCAT('IF(s.converted', c.place, ', ', QUOTE(c.new_name), ', NULL)'), NULL)
                             ORDER BY c.place SEPARATOR ', '), 'NULL') AS gbk_items,
         IFNULL(GROUP_CONCAT(IF(c.target = 'utf8mb4' AND c.is_latin1,
                                CONCAT('IF(s.converted', c.place, ', NULL, ', QUOTE(c.new_name), ')'), NULL)
                             ORDER BY c.place SEPARATOR ', '), 'NULL') AS left_latin1_items,
         IFNULL(GROUP_CONCAT(IF(c.target = 'gbk' AND c.is_latin1,
                                CONCAT('IF(s.converted', c.place, ', NULL, ', QUOTE(c.new_name), ')'), NULL)
                             ORDER BY c.place SEPARATOR ', '), 'NULL') AS left_gbk_items,
         IFNULL(GROUP_CONCAT(IF(c.target IS NOT NULL AND NOT c.is_latin1,
                                CONCAT('IF(NOT s.converted', c.place, ' AND s.wide', c.place, ', ', QUOTE(c.new_name),
                                       ', NULL)'), NULL)
                             ORDER BY c.place SEPARATOR ', '), 'NULL') AS left_mixed_items,
         CONCAT_WS(', ',
                   IF(MAX(c.table_recovered) IS NULL, NULL, QUOTE(CONCAT('renamed from ', c.table_name))),
                   QUOTE(CONCAT('columns given the UTF-8 names they were made with: ',
                                GROUP_CONCAT(c.column_recovered ORDER BY c.place SEPARATOR ', '))),
                   IF(MAX(c.engine) = 'InnoDB' AND MAX(c.row_format) IN ('Compact', 'Redundant'),
                      CONCAT('IF(u.any_converted, ', QUOTE('rows now dynamic, for the room utf8mb4 takes'), ', NULL)'),
                      NULL)) AS static_notes,
         IFNULL(MAX(k.notes), 'NULL') AS key_notes
  FROM (
    -- Each column's pieces of SQL: its name quoted, old and new; what its bytes are read as;
    -- and the definition that renames it and keeps its type.
    SELECT lc.*, IFNULL(lc.column_recovered, lc.column_name) AS new_name,
           CONCAT('`', REPLACE(IFNULL(lc.column_recovered, lc.column_name), '`', '``'), '`') AS new_quoted,
           CONCAT('CAST(CONVERT(', lc.quoted, ' USING latin1) AS BINARY)') AS bytes,
           CONCAT('CONVERT(CAST(CONVERT(', lc.quoted, ' USING latin1) AS BINARY) USING ', lc.target, ')') AS decoded,
           -- A value is read without loss when it is one in latin1 (as every value of a latin1
           -- column is) and its bytes are text of the target.
           CONCAT('(', IF(lc.is_latin1, '',
                          CONCAT('CAST(CONVERT(CONVERT(', lc.quoted, ' USING latin1) USING utf8mb4) AS BINARY) = ',
                                 'CAST(CONVERT(', lc.quoted, ' USING utf8mb4) AS BINARY) AND ')),
                  'CAST(CONVERT(CAST(CONVERT(', lc.quoted, ' USING latin1) AS BINARY) USING ', lc.target, ') AS BINARY) = ',
                  'CAST(CONVERT(', lc.quoted, ' USING latin1) AS BINARY))') AS readable,
           IF(lc.column_recovered IS NULL, NULL,
              CONCAT('CHANGE ', lc.quoted, ' `', REPLACE(lc.column_recovered, '`', '``'), '` ', lc.column_type,
                     lc.own_character_set, lc.nullability, lc.own_default, lc.extras)) AS renaming
    FROM latin1_columns lc
  ) c
  LEFT JOIN (
    SELECT table_name,
           GROUP_CONCAT(CONCAT('IF(', condition_sql, ', ', QUOTE(clause), ', NULL)') SEPARATOR ', ') AS items,
           GROUP_CONCAT(CONCAT('IF(', condition_sql, ', ', QUOTE(note), ', NULL)') SEPARATOR ', ') AS notes
    FROM latin1_keys GROUP BY table_name
  ) k ON k.table_name = c.table_name
  GROUP BY c.table_name
) t
WHERE @latin1_seen
ORDER BY t.table_name;

-- The plan: nothing unless some table shows a latin1 filling; then the database's default,
-- the tables that show nothing themselves, then the others, userer last; tables with only
-- what stays as it is only when something else is converted.
SELECT CONCAT('SET @latin1_evidence = (SELECT IFNULL(MAX(evidence), 0) FROM latin1_survey);\n',
              'SET @latin1_converts = (SELECT IFNULL(MAX(converts), 0) FROM latin1_survey);\n',
              'SELECT plan FROM (\n',
              '  SELECT 0 AS place, 0 AS evidence, 0 AS step, '''' AS name, ',
              IF(s.DEFAULT_CHARACTER_SET_NAME <> 'latin1', 'NULL',
                 QUOTE(CONCAT('ALTER DATABASE `', REPLACE(s.SCHEMA_NAME, '`', '``'),
                              '` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\n',
                              'SELECT ', QUOTE(CONCAT('database ', s.SCHEMA_NAME, ': new tables take utf8mb4 (was latin1)')),
                              ';'))), ' AS plan\n',
              '  FROM DUAL WHERE @latin1_evidence AND @latin1_converts\n',
              '  UNION ALL\n',
              '  SELECT 1, evidence, step, name, unit FROM latin1_survey\n',
              '  WHERE @latin1_evidence AND (converts OR @latin1_converts)\n',
              ') planned WHERE plan IS NOT NULL ORDER BY place, evidence, step, name;') AS survey
FROM information_schema.SCHEMATA s
WHERE s.SCHEMA_NAME = DATABASE() AND @latin1_seen;
