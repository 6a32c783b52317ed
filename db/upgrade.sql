-- What the programs need of the tables beyond what the earlier programs (or their
-- administrators) made, as a script that adds it: one row per table that lacks something,
-- holding one ALTER TABLE with all of that table's changes (so that each table is changed
-- whole or not at all) and, on the next line, a SELECT of what changed and why; a row for
-- the database's default character set likewise. No row: nothing is missing.
--
-- The changes, and why the programs need each:
-- - userer, liuyan, kaoqinbiao gain `id`, numbering the rows they hold in the order they
--   are stored: rows are changed by their identity, never by a name that other rows share
--   (an account, a message marked shown), and messages and attendance rows are read in the
--   order they came. Only a column named exactly id, of an integer type, AUTO_INCREMENT and
--   alone the primary key counts (the programs' start-up check asks the same). Any other
--   column named id keeps its values under a free name (old_id, old_id2, ...), and new rows
--   leave it NULL; another AUTO_INCREMENT column keeps its values but numbers no more rows
--   (a table numbers one column) and is NULL in new rows; a primary key of other columns
--   becomes a unique key of the same columns (old_primary, ...).
-- - userer.`pass` is widened when it cannot hold an Argon2id hash (128 characters): to
--   varchar(255) keeping its character set, collation, NULL and default, or to
--   varbinary(255) when it is binary; a column of another type (a number, a date) becomes
--   varchar(255) in the table's character set.
-- - the other columns that the programs write and compare as text (a staff table's 13, the
--   14 of kaoqinbiao, those of liuyan and userer) become varchar(255) in the table's
--   character set where they hold numbers, dates or times (as an administrator may have
--   made YY号 an integer): the programs write texts into them, compare them with texts, and
--   key a member's server lock by the column's collation, which only text has. Each value
--   keeps the text the server showed for it (an integer's digits, a date's
--   'yyyy-mm-dd'), NULL stays NULL, and the column keeps its NULL, default and comment. A
--   column that a key holds takes fewer characters where 255 would not fit the key
--   (191 in COMPACT rows of utf8mb4), still more than any such value needs. Binary strings
--   and bits stay: their bytes need not be text.
-- - columns that the programs never write and that a row cannot leave out (NOT NULL
--   without a default, as an administrator may add them) take what the earlier programs'
--   servers stored for them: '' for texts, 0 for numbers, zero dates and times; where the
--   server allows no default (TEXT and BLOB on MySQL, spatial types) they take NULL. An
--   ENUM needs nothing: the server takes its first member. banben, which no program
--   writes, stays as it is.
-- - the keys that the programs' look-ups use (the same as a new database has), each part
--   on a prefix where the whole column does not fit the limits of the table's engine and
--   row format (InnoDB: 767 bytes a part in COMPACT and REDUNDANT rows, else the page's
--   3072; MyISAM: 1000 bytes a key; other engines: 767 a part, 1000 a key), the key's share
--   split evenly between its text parts: a prefix of that length still finds a member's,
--   an account's or a day's rows through the key;
-- - liuyan, kaoqinbiao and every staff table move to InnoDB when their engine has no
--   transactions: the programs change them in transactions that must not half-happen (a
--   row format that InnoDB lacks becomes InnoDB's default);
-- - the database's default character set becomes kaoqinbiao's when they differ (a copy of
--   the earlier programs' tables loaded into a database made anew as utf8mb4): the staff
--   tables of accounts registered from then on take it, and a member's values are copied
--   from them into kaoqinbiao, which must be able to hold them.
-- Nothing else is converted: the tables' character sets, other column types and every
-- stored text stay. The statements hold on MariaDB and on MySQL 5.7 and 8.0.
--
-- Where the clauses can, they hold even when another session changed the table since this
-- plan was made (a run cut off while the server was still working on a table); the
-- renaming of an id cannot, and then fails as a whole instead.
--
-- Staff tables are the tables other than the four fixed ones that have a `YY号` column.
-- They come first and userer last, so that once userer has its id (what the programs check
-- at start) every other table has been brought up to date as well.

-- Long tables give long clause lists; MySQL would cut them at 1024 bytes.
SET SESSION group_concat_max_len = 1048576;
-- MariaDB knows IF NOT EXISTS in ALTER TABLE and a default on TEXT and BLOB columns.
SET @upgrade_on_mariadb = VERSION() LIKE '%MariaDB%';

SELECT CONCAT('ALTER DATABASE CHARACTER SET ', c.CHARACTER_SET_NAME, ' COLLATE ', c.COLLATION_NAME, ';\n',
              'SELECT ', QUOTE(CONCAT('database ', DATABASE(), ': new tables take ', c.CHARACTER_SET_NAME,
                                      ' (was ', s.DEFAULT_CHARACTER_SET_NAME,
                                      '), the character set of kaoqinbiao, into which members'' values are copied')),
              ';') AS plan
FROM information_schema.TABLES t
JOIN information_schema.COLLATIONS c ON c.COLLATION_NAME = t.TABLE_COLLATION
JOIN information_schema.SCHEMATA s ON s.SCHEMA_NAME = t.TABLE_SCHEMA
WHERE t.TABLE_SCHEMA = DATABASE() AND BINARY t.TABLE_NAME = 'kaoqinbiao'
  AND c.CHARACTER_SET_NAME <> s.DEFAULT_CHARACTER_SET_NAME;

SELECT CONCAT('ALTER TABLE `', REPLACE(changes.name, '`', '``'), '` ', changes.clauses, ';\n',
              'SELECT ', QUOTE(CONCAT(changes.name, ': ', changes.notes)), ';') AS plan
FROM (
  SELECT items.step, items.name,
         GROUP_CONCAT(items.clause ORDER BY items.place SEPARATOR ', ') AS clauses,
         GROUP_CONCAT(items.note ORDER BY items.place SEPARATOR '; ') AS notes
  FROM (
    -- One row per change of a table; a key's parts are gathered into its one clause.
    SELECT parts.step, parts.name, parts.place,
           CASE MAX(parts.kind)
             WHEN 'engine' THEN CONCAT('ENGINE=InnoDB', IF(MAX(parts.row_format_kept), '', ' ROW_FORMAT=DEFAULT'))
             WHEN 'id' THEN CONCAT_WS(', ',
               CONCAT('CHANGE `', REPLACE(MAX(parts.id_name), '`', '``'), '` `', MAX(parts.free_id), '` ',
                      MAX(parts.id_kept)),
               CONCAT('MODIFY `', REPLACE(MAX(parts.auto_name), '`', '``'), '` ', MAX(parts.auto_kept)),
               CONCAT('DROP PRIMARY KEY, ADD UNIQUE KEY `', MAX(parts.free_index), '` (',
                      REPLACE(MAX(parts.primary_columns), CHAR(0 USING utf8mb4), CONCAT('`', MAX(parts.free_id), '`')),
                      ')'),
               -- (IF NOT EXISTS only where nothing else changes the keys: with DROP PRIMARY KEY
               -- beside it, MariaDB would drop the new column's key as well.)
               CONCAT('ADD COLUMN ',
                      IF(@upgrade_on_mariadb AND MAX(parts.id_name) IS NULL AND MAX(parts.primary_columns) IS NULL,
                         'IF NOT EXISTS ', ''),
                      '`id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST'))
             WHEN 'pass' THEN MAX(parts.pass_clause)
             WHEN 'extra' THEN MAX(parts.extra_clauses)
             WHEN 'text' THEN REPLACE(MAX(parts.text_clauses), '{keyed_width}', MAX(parts.keyed_width))
             WHEN 'key' THEN CONCAT('ADD KEY ', IF(@upgrade_on_mariadb, 'IF NOT EXISTS ', ''), '`', MAX(parts.item),
                                    '` (', GROUP_CONCAT(parts.part ORDER BY parts.seq SEPARATOR ', '), ')')
           END AS clause,
           CASE MAX(parts.kind)
             WHEN 'engine' THEN REPLACE(MAX(parts.note), '{engine}', MAX(parts.engine))
             WHEN 'id' THEN CONCAT_WS('; ',
               IF(MAX(parts.id_name) IS NULL, NULL,
                  CONCAT('kept its own ', MAX(parts.id_name), ' values in ', MAX(parts.free_id),
                         ', NULL in rows added from now on')),
               IF(MAX(parts.auto_name) IS NULL, NULL,
                  CONCAT('kept the values of ', MAX(parts.auto_name),
                         ', which numbers no more rows (a table numbers one column), NULL in rows added from now on')),
               IF(MAX(parts.primary_columns) IS NULL, NULL,
                  CONCAT('its primary key became the unique key ', MAX(parts.free_index))),
               MAX(parts.note))
             WHEN 'pass' THEN MAX(parts.pass_note)
             WHEN 'extra' THEN CONCAT(MAX(parts.note), MAX(parts.extra_notes))
             WHEN 'text' THEN CONCAT(MAX(parts.note),
                                     REPLACE(MAX(parts.text_notes), '{keyed_width}', MAX(parts.keyed_width)))
             WHEN 'key' THEN CONCAT(MAX(parts.note),
                                    IFNULL(CONCAT(' (', GROUP_CONCAT(parts.prefix_note ORDER BY parts.seq
                                                                     SEPARATOR ', '), ')'), ''))
           END AS note
    FROM (
      -- Each part's text: the column, or its prefix where the whole does not fit its share
      -- of the key.
      SELECT lacking.*,
             IF(lacking.col = 'id' OR (NOT lacking.needs_length AND lacking.bytes <= lacking.share),
                CONCAT('`', lacking.col, '`'),
                CONCAT('`', lacking.col, '`(', FLOOR(LEAST(lacking.share, lacking.bytes) / lacking.maxlen), ')'))
               AS part,
             IF(lacking.col = 'id' OR (NOT lacking.needs_length AND lacking.bytes <= lacking.share), NULL,
                CONCAT(lacking.col, ' by its first ', FLOOR(LEAST(lacking.share, lacking.bytes) / lacking.maxlen),
                       IF(lacking.is_binary, ' bytes', ' characters')))
               AS prefix_note
      FROM (
        -- Each wanted change that a table lacks, a key as one row per part with what its
        -- column takes: "bytes:bytes a character:needs a length:binary" (a column that is
        -- missing takes nothing, so that the server names it).
        SELECT found.*,
               CASE SUBSTRING_INDEX(found.fact, ':', 1)
                 WHEN 'keyed' THEN found.keyed_width * found.table_maxlen
                 WHEN 'text' THEN 255 * found.table_maxlen
                 ELSE SUBSTRING_INDEX(found.fact, ':', 1) + 0 END AS bytes,
               IF(SUBSTRING_INDEX(SUBSTRING_INDEX(found.fact, ':', 2), ':', -1) = 'text', found.table_maxlen,
                  SUBSTRING_INDEX(SUBSTRING_INDEX(found.fact, ':', 2), ':', -1) + 0) AS maxlen,
               SUBSTRING_INDEX(SUBSTRING_INDEX(found.fact, ':', 3), ':', -1) + 0 AS needs_length,
               SUBSTRING_INDEX(found.fact, ':', -1) + 0 AS is_binary
        FROM (
          SELECT tables.*, wanted.place, wanted.kind, wanted.item, wanted.seq, wanted.col, wanted.note,
                 LEAST(tables.part_limit, FLOOR((tables.key_limit - wanted.fixed) / wanted.strings)) AS share,
                 -- The width of a column that becomes text where a key of the table holds it.
                 LEAST(255, FLOOR(tables.part_limit / tables.table_maxlen)) AS keyed_width,
                 SUBSTRING_INDEX(SUBSTRING_INDEX(CONCAT('|', LOWER(wanted.col), ':0:1:0:0',
                                                        IFNULL(tables.key_facts, '')),
                                                 CONCAT('|', LOWER(wanted.col), ':'), -1),
                                 '|', 1) AS fact
          FROM (
            SELECT t.*,
                   -- What the engine and row format that the table has after its change allow.
                   CASE WHEN t.target_engine = 'InnoDB' AND t.target_row_format IN ('compact', 'redundant')
                          THEN LEAST(767, t.page_limit)
                        WHEN t.target_engine = 'InnoDB' THEN t.page_limit
                        WHEN t.target_engine = 'MyISAM' THEN 1000
                        ELSE 767 END AS part_limit,
                   CASE WHEN t.target_engine = 'InnoDB' THEN t.page_limit ELSE 1000 END AS key_limit,
                   (SELECT CONCAT('old_id', IF(n.k = 1, '', n.k)) FROM (
                      SELECT a.d + 10 * b.d + 1 AS k FROM
                        (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
                         UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
                         UNION ALL SELECT 8 UNION ALL SELECT 9) a,
                        (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
                         UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
                         UNION ALL SELECT 8 UNION ALL SELECT 9) b
                    ) n
                    WHERE LOCATE(CONCAT('|old_id', IF(n.k = 1, '', n.k), '|'), IFNULL(t.old_names, '')) = 0
                    ORDER BY n.k LIMIT 1) AS free_id,
                   (SELECT CONCAT('old_primary', IF(n.k = 1, '', n.k)) FROM (
                      SELECT a.d + 10 * b.d + 1 AS k FROM
                        (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
                         UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
                         UNION ALL SELECT 8 UNION ALL SELECT 9) a,
                        (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
                         UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
                         UNION ALL SELECT 8 UNION ALL SELECT 9) b
                    ) n
                    WHERE LOCATE(CONCAT('|old_primary', IF(n.k = 1, '', n.k), '|'), IFNULL(t.index_names, '')) = 0
                    ORDER BY n.k LIMIT 1) AS free_index
            FROM (
              SELECT g.*,
                     g.role IN ('staff', 'liuyan', 'kaoqinbiao') AND g.transactional <> 'YES' AS moves,
                     IF(g.role IN ('staff', 'liuyan', 'kaoqinbiao') AND g.transactional <> 'YES', 'InnoDB', g.engine)
                       AS target_engine,
                     -- A table that moves to InnoDB keeps a row format named at its creation when
                     -- InnoDB has it, else takes InnoDB's default.
                     g.option_row_format IS NULL
                       OR g.option_row_format IN ('compact', 'redundant', 'dynamic', 'compressed') AS row_format_kept,
                     CASE WHEN g.engine = 'InnoDB' THEN g.row_format
                          WHEN g.option_row_format IN ('compact', 'redundant', 'dynamic', 'compressed')
                            THEN g.option_row_format
                          ELSE LOWER(@@innodb_default_row_format) END AS target_row_format,
                     CASE WHEN @@innodb_page_size >= 16384 THEN 3072 WHEN @@innodb_page_size >= 8192 THEN 1536
                          ELSE 768 END AS page_limit,
                     g.id_is_ours AND g.primary_is_id AS has_our_id
              FROM (
                -- One row per table with what it has, from one pass over each catalogue. Its keys
                -- are listed as "|name|column,column,": a wanted key is there when one of that name
                -- is, or one that starts with its columns.
                SELECT facts.name, MAX(facts.is_base) AS is_base, MAX(facts.engine) AS engine,
                       MAX(facts.transactional) AS transactional, MAX(facts.row_format) AS row_format,
                       MAX(facts.option_row_format) AS option_row_format,
                       CASE facts.name WHEN 'userer' THEN 'userer' WHEN 'banben' THEN 'banben'
                                       WHEN 'kaoqinbiao' THEN 'kaoqinbiao' WHEN 'liuyan' THEN 'liuyan'
                                       ELSE 'staff' END AS role,
                       CASE facts.name WHEN 'userer' THEN 4 WHEN 'kaoqinbiao' THEN 3 WHEN 'liuyan' THEN 2
                                       ELSE 1 END AS step,
                       MAX(facts.has_yy) AS has_yy,
                       IFNULL(MAX(facts.id_is_ours), 0) AS id_is_ours,
                       IFNULL(MAX(facts.primary_is_id), 0) AS primary_is_id,
                       MAX(facts.id_name) AS id_name, MAX(facts.id_kept) AS id_kept,
                       MAX(facts.auto_name) AS auto_name, MAX(facts.auto_kept) AS auto_kept,
                       GROUP_CONCAT(facts.old_name SEPARATOR '') AS old_names,
                       MAX(facts.pass_clause) AS pass_clause, MAX(facts.pass_note) AS pass_note,
                       GROUP_CONCAT(facts.key_fact SEPARATOR '') AS key_facts,
                       GROUP_CONCAT(facts.extra_clause ORDER BY facts.position SEPARATOR ', ') AS extra_clauses,
                       GROUP_CONCAT(facts.extra_note ORDER BY facts.position SEPARATOR ', ') AS extra_notes,
                       GROUP_CONCAT(facts.text_clause ORDER BY facts.position SEPARATOR ', ') AS text_clauses,
                       GROUP_CONCAT(facts.text_note ORDER BY facts.position SEPARATOR ', ') AS text_notes,
                       IFNULL(MAX(facts.table_maxlen), 4) AS table_maxlen,
                       GROUP_CONCAT(facts.key_entry SEPARATOR '') AS key_entries,
                       MAX(facts.primary_columns) AS primary_columns,
                       GROUP_CONCAT(facts.index_name SEPARATOR '') AS index_names
                FROM (
                  SELECT CONVERT(t.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin AS name,
                         t.TABLE_TYPE = 'BASE TABLE' AS is_base, t.ENGINE AS engine,
                         IFNULL(e.TRANSACTIONS, 'NO') AS transactional, LOWER(t.ROW_FORMAT) AS row_format,
                         IF(LOCATE('row_format=', LOWER(t.CREATE_OPTIONS)) > 0,
                            SUBSTRING_INDEX(SUBSTRING_INDEX(LOWER(t.CREATE_OPTIONS), 'row_format=', -1), ' ', 1),
                            NULL) AS option_row_format,
                         NULL AS has_yy, NULL AS id_is_ours, NULL AS id_name, NULL AS id_kept, NULL AS auto_name,
                         NULL AS auto_kept, NULL AS old_name, NULL AS pass_clause, NULL AS pass_note,
                         NULL AS key_fact, NULL AS position, NULL AS extra_clause, NULL AS extra_note,
                         NULL AS key_entry, NULL AS primary_columns, NULL AS primary_is_id, NULL AS index_name,
                         NULL AS text_clause, NULL AS text_note, tcs.MAXLEN AS table_maxlen
                  FROM information_schema.TABLES t
                  LEFT JOIN information_schema.ENGINES e ON e.ENGINE = t.ENGINE
                  -- (A collation's name starts with its character set's.)
                  LEFT JOIN information_schema.CHARACTER_SETS tcs
                    ON tcs.CHARACTER_SET_NAME = SUBSTRING_INDEX(t.TABLE_COLLATION, '_', 1)
                  WHERE t.TABLE_SCHEMA = DATABASE()
                  UNION ALL
                  SELECT columns.name, NULL, NULL, NULL, NULL, NULL,
                         columns.COLUMN_NAME = 'YY号',
                         CONVERT(columns.COLUMN_NAME USING utf8mb4) COLLATE utf8mb4_bin = 'id' AND columns.is_integer
                           AND columns.EXTRA LIKE '%auto_increment%',
                         IF(columns.COLUMN_NAME = 'id', columns.COLUMN_NAME, NULL),
                         IF(columns.COLUMN_NAME = 'id', columns.kept, NULL),
                         IF(columns.EXTRA LIKE '%auto_increment%' AND columns.COLUMN_NAME <> 'id',
                            columns.COLUMN_NAME, NULL),
                         IF(columns.EXTRA LIKE '%auto_increment%' AND columns.COLUMN_NAME <> 'id',
                            columns.kept, NULL),
                         IF(columns.COLUMN_NAME LIKE 'old\_id%', CONCAT('|', LOWER(columns.COLUMN_NAME), '|'), NULL),
                         -- pass: what a hash needs, as the programs' start-up check asks it.
                         IF(columns.COLUMN_NAME = 'pass' AND NOT columns.holds_hash,
                            CONCAT('MODIFY `', REPLACE(columns.COLUMN_NAME, '`', '``'), '` ', columns.wide_type,
                                   IF(columns.is_text, CONCAT(' CHARACTER SET ', columns.CHARACTER_SET_NAME,
                                                              ' COLLATE ', columns.COLLATION_NAME), ''),
                                   IF(columns.IS_NULLABLE = 'YES', ' NULL', ' NOT NULL'),
                                   IFNULL(CONCAT(' DEFAULT ', columns.default_value), ''), columns.comment),
                            NULL),
                         IF(columns.COLUMN_NAME = 'pass' AND NOT columns.holds_hash,
                            CONCAT('widened pass from ', columns.COLUMN_TYPE, ' to ', columns.wide_type,
                                   ', for password hashes'),
                            NULL),
                         -- (A column that becomes text takes what its new type takes: "keyed" or
                         -- "text" bytes, the table's bytes a character; resolved once the table's
                         -- limits are known.)
                         IF(LOWER(columns.COLUMN_NAME) IN ('yy号', '值班日期', '所属用户表', '是否出勤', 'shifoubobao',
                                                           'banquan', 'user', 'yy'),
                            IF(columns.to_text,
                               CONCAT('|', LOWER(columns.COLUMN_NAME), ':', IF(columns.keyed, 'keyed', 'text'),
                                      ':text:0:0'),
                               CONCAT('|', LOWER(columns.COLUMN_NAME),
                                      ':', LEAST(IFNULL(columns.CHARACTER_OCTET_LENGTH, 8), 99999),
                                      ':', IFNULL(columns.MAXLEN, 1), ':', columns.is_long_text OR columns.is_blob,
                                      ':', columns.is_binary)),
                            NULL),
                         columns.ORDINAL_POSITION,
                         -- A column that the programs never write and that a row cannot leave out.
                         IF(columns.left_out,
                            IF(columns.implicit_default IS NOT NULL,
                               CONCAT('ALTER COLUMN `', REPLACE(columns.COLUMN_NAME, '`', '``'), '` SET DEFAULT ',
                                      columns.implicit_default),
                               CONCAT('MODIFY `', REPLACE(columns.COLUMN_NAME, '`', '``'), '` ', columns.kept)),
                            NULL),
                         IF(columns.left_out,
                            CONCAT(columns.COLUMN_NAME, ' ', IFNULL(columns.implicit_default, 'NULL')), NULL),
                         NULL, NULL, NULL, NULL,
                         -- A column that the programs write and compare as text, of another type:
                         -- text of the table's character set, each value as the server shows it.
                         -- Its width fits the keys it is part of ({keyed_width}: once the table's
                         -- limits are known).
                         IF(columns.to_text,
                            CONCAT('MODIFY `', REPLACE(columns.COLUMN_NAME, '`', '``'), '` varchar(',
                                   IF(columns.keyed, '{keyed_width}', '255'), ')',
                                   IF(columns.IS_NULLABLE = 'YES', ' NULL', ' NOT NULL'),
                                   IFNULL(CONCAT(' DEFAULT ', columns.text_default), ''), columns.comment),
                            NULL),
                         IF(columns.to_text,
                            CONCAT(columns.COLUMN_NAME, ' from ', columns.COLUMN_TYPE, ' to varchar(',
                                   IF(columns.keyed, '{keyed_width}', '255'), ')'),
                            NULL),
                         NULL
                  FROM (
                    -- Whether a key holds such a column, asked of its table alone.
                    SELECT described.*,
                           described.to_text AND EXISTS (
                             SELECT 1 FROM information_schema.STATISTICS k
                             WHERE k.TABLE_SCHEMA = described.TABLE_SCHEMA AND k.TABLE_NAME = described.TABLE_NAME
                               AND k.COLUMN_NAME = described.COLUMN_NAME) AS keyed
                    FROM (
                    SELECT c.*, CONVERT(c.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin AS name, cs.MAXLEN,
                           c.DATA_TYPE IN ('tinyint', 'smallint', 'mediumint', 'int', 'integer', 'bigint')
                             AS is_integer,
                           c.DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext') AS is_text,
                           c.DATA_TYPE IN ('tinytext', 'text', 'mediumtext', 'longtext') AS is_long_text,
                           c.DATA_TYPE IN ('tinyblob', 'blob', 'mediumblob', 'longblob') AS is_blob,
                           c.DATA_TYPE IN ('binary', 'varbinary', 'tinyblob', 'blob', 'mediumblob', 'longblob')
                             AS is_binary,
                           c.DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext', 'binary',
                                           'varbinary', 'tinyblob', 'blob', 'mediumblob', 'longblob')
                             AND c.CHARACTER_MAXIMUM_LENGTH >= 128 AS holds_hash,
                           IF(c.DATA_TYPE IN ('binary', 'varbinary', 'tinyblob', 'blob', 'mediumblob', 'longblob'),
                              'varbinary(255)', 'varchar(255)') AS wide_type,
                           -- The column's default as SQL: MariaDB gives it so, MySQL the bare value.
                           IF(@upgrade_on_mariadb, c.COLUMN_DEFAULT,
                              IF(c.EXTRA LIKE '%DEFAULT_GENERATED%', CONCAT('(', c.COLUMN_DEFAULT, ')'),
                                 QUOTE(c.COLUMN_DEFAULT))) AS default_value,
                           -- The same as text: a number as the column shows it (zeros it fills in kept).
                           IF(@upgrade_on_mariadb AND c.COLUMN_DEFAULT REGEXP '^[-+.0-9]', QUOTE(c.COLUMN_DEFAULT),
                              IF(@upgrade_on_mariadb, c.COLUMN_DEFAULT,
                                 IF(c.EXTRA LIKE '%DEFAULT_GENERATED%', CONCAT('(', c.COLUMN_DEFAULT, ')'),
                                    QUOTE(c.COLUMN_DEFAULT)))) AS text_default,
                           IF(c.COLUMN_COMMENT = '', '', CONCAT(' COMMENT ', QUOTE(c.COLUMN_COMMENT))) AS comment,
                           -- The column as it is, but NULL in rows that leave it out.
                           CONCAT(c.COLUMN_TYPE,
                                  IF(c.CHARACTER_SET_NAME IS NULL, '',
                                     CONCAT(' CHARACTER SET ', c.CHARACTER_SET_NAME, ' COLLATE ', c.COLLATION_NAME)),
                                  ' NULL DEFAULT NULL',
                                  IF(c.COLUMN_COMMENT = '', '', CONCAT(' COMMENT ', QUOTE(c.COLUMN_COMMENT)))) AS kept,
                           c.IS_NULLABLE = 'NO' AND c.COLUMN_DEFAULT IS NULL AND c.DATA_TYPE <> 'enum'
                             AND c.EXTRA NOT LIKE '%auto_increment%' AND IFNULL(c.GENERATION_EXPRESSION, '') = ''
                             -- (The id of a fixed table is the id change's.)
                             AND CASE CONVERT(c.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin
                                   WHEN 'userer' THEN c.COLUMN_NAME NOT IN ('id', 'user', 'pass', 'name', 'YY',
                                                                            'pingdao', 'zhuangtai', 'banquan')
                                   WHEN 'banben' THEN FALSE
                                   WHEN 'kaoqinbiao' THEN c.COLUMN_NAME NOT IN ('id', '昵称', '部门', '职位', 'YY号',
                                                                                '在线时间', '是否出勤', '值班日期',
                                                                                '值班时间', '备注', '消息留言', '状态',
                                                                                '上档时间', '下档时间', '所属用户表')
                                   WHEN 'liuyan' THEN c.COLUMN_NAME NOT IN ('id', 'YY', 'shijian', 'xiaoxi',
                                                                            'shifoubobao', 'banquan')
                                   ELSE c.COLUMN_NAME NOT IN ('昵称', '部门', '职位', 'YY号', 'QQ号', '微信号', '手机号码',
                                                              '在线时间', '入会时间', '审核人', '地址', '备注', '状态')
                                 END AS left_out,
                           -- What a server in the earlier programs' mode stored for a column left out.
                           CASE WHEN c.DATA_TYPE IN ('tinyint', 'smallint', 'mediumint', 'int', 'integer', 'bigint',
                                                     'decimal', 'numeric', 'float', 'double', 'real', 'bit', 'year')
                                  THEN '0'
                                WHEN c.DATA_TYPE IN ('char', 'varchar', 'binary', 'varbinary', 'set') THEN ''''''
                                WHEN c.DATA_TYPE = 'date' THEN '''0000-00-00'''
                                WHEN c.DATA_TYPE IN ('datetime', 'timestamp') THEN '''0000-00-00 00:00:00'''
                                WHEN c.DATA_TYPE = 'time' THEN '''00:00:00'''
                                WHEN c.DATA_TYPE IN ('tinytext', 'text', 'mediumtext', 'longtext', 'tinyblob', 'blob',
                                                     'mediumblob', 'longblob') AND @upgrade_on_mariadb
                                  THEN ''''''
                                ELSE NULL END AS implicit_default,
                           -- A column that the programs write and compare as text (pass aside: its
                           -- own change widens it), of a type that holds no text: numbers, dates and
                           -- times. (Binary strings and bits hold bytes, which need not be text.)
                           c.DATA_TYPE IN ('tinyint', 'smallint', 'mediumint', 'int', 'integer', 'bigint', 'decimal',
                                           'numeric', 'float', 'double', 'real', 'year', 'date', 'time', 'datetime',
                                           'timestamp')
                             AND CASE CONVERT(c.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin
                                   WHEN 'userer' THEN c.COLUMN_NAME IN ('user', 'name', 'YY', 'pingdao', 'zhuangtai',
                                                                        'banquan')
                                   WHEN 'banben' THEN FALSE
                                   WHEN 'kaoqinbiao' THEN c.COLUMN_NAME IN ('昵称', '部门', '职位', 'YY号', '在线时间',
                                                                            '是否出勤', '值班日期', '值班时间', '备注',
                                                                            '消息留言', '状态', '上档时间', '下档时间',
                                                                            '所属用户表')
                                   WHEN 'liuyan' THEN c.COLUMN_NAME IN ('YY', 'shijian', 'xiaoxi', 'shifoubobao',
                                                                        'banquan')
                                   ELSE c.COLUMN_NAME IN ('昵称', '部门', '职位', 'YY号', 'QQ号', '微信号', '手机号码',
                                                          '在线时间', '入会时间', '审核人', '地址', '备注', '状态')
                                 END AS to_text
                    FROM information_schema.COLUMNS c
                    LEFT JOIN information_schema.CHARACTER_SETS cs ON cs.CHARACTER_SET_NAME = c.CHARACTER_SET_NAME
                    WHERE c.TABLE_SCHEMA = DATABASE()
                    ) described
                  ) columns
                  UNION ALL
                  SELECT CONVERT(s.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin, NULL, NULL, NULL, NULL, NULL,
                         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                         CONCAT('|', s.INDEX_NAME, '|',
                                GROUP_CONCAT(s.COLUMN_NAME ORDER BY s.SEQ_IN_INDEX SEPARATOR ','), ','),
                         -- The primary key's columns, the one named id as a mark for its new name.
                         IF(s.INDEX_NAME = 'PRIMARY',
                            GROUP_CONCAT(IF(s.COLUMN_NAME = 'id', CHAR(0 USING utf8mb4),
                                            CONCAT('`', REPLACE(s.COLUMN_NAME, '`', '``'), '`')),
                                         IFNULL(CONCAT('(', s.SUB_PART, ')'), '')
                                         ORDER BY s.SEQ_IN_INDEX SEPARATOR ', '),
                            NULL),
                         IF(s.INDEX_NAME = 'PRIMARY',
                            COUNT(*) = 1 AND MAX(CONVERT(s.COLUMN_NAME USING utf8mb4) COLLATE utf8mb4_bin = 'id')
                              AND MAX(s.SUB_PART IS NULL),
                            NULL),
                         IF(s.INDEX_NAME LIKE 'old\_primary%', CONCAT('|', LOWER(s.INDEX_NAME), '|'), NULL),
                         NULL, NULL, NULL
                  FROM information_schema.STATISTICS s
                  WHERE s.TABLE_SCHEMA = DATABASE()
                  GROUP BY CONVERT(s.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin, s.INDEX_NAME
                ) facts
                GROUP BY facts.name
              ) g
            ) t
          ) tables
          JOIN (
                    SELECT 'staff' AS role, 1 AS place, 'engine' AS kind, '' AS item, '' AS key_columns, 0 AS seq,
                           '' AS col, 1 AS strings, 0 AS fixed,
                           'moved from {engine} to InnoDB, for transactions' AS note
          UNION ALL SELECT 'staff', 2, 'text', '', '', 0, '', 1, 0,
                           'columns that the programs write and compare as text became text, every value kept: '
          UNION ALL SELECT 'staff', 3, 'extra', '', '', 0, '', 1, 0,
                           'columns the programs never write take a value when a row leaves them out: '
          UNION ALL SELECT 'staff', 4, 'key', 'member_yy', 'YY号', 1, 'YY号', 1, 0,
                           'added key member_yy, for looking a member up by number'
          UNION ALL SELECT 'liuyan', 1, 'engine', '', '', 0, '', 1, 0,
                           'moved from {engine} to InnoDB, for transactions'
          UNION ALL SELECT 'liuyan', 2, 'id', '', '', 0, '', 1, 0,
                           'added id numbering the rows in stored order, to mark a message shown by its identity'
          UNION ALL SELECT 'liuyan', 3, 'text', '', '', 0, '', 1, 0,
                           'columns that the programs write and compare as text became text, every value kept: '
          UNION ALL SELECT 'liuyan', 4, 'extra', '', '', 0, '', 1, 0,
                           'columns the programs never write take a value when a row leaves them out: '
          UNION ALL SELECT 'liuyan', 5, 'key', 'liuyan_unread', 'shifoubobao,banquan', 1, 'shifoubobao', 2, 0,
                           'added key liuyan_unread, for finding unread messages'
          UNION ALL SELECT 'liuyan', 5, 'key', 'liuyan_unread', 'shifoubobao,banquan', 2, 'banquan', 2, 0, ''
          UNION ALL SELECT 'kaoqinbiao', 1, 'engine', '', '', 0, '', 1, 0,
                           'moved from {engine} to InnoDB, for transactions'
          UNION ALL SELECT 'kaoqinbiao', 2, 'id', '', '', 0, '', 1, 0,
                           'added id numbering the rows in stored order, for reading the newest rows first'
          UNION ALL SELECT 'kaoqinbiao', 3, 'text', '', '', 0, '', 1, 0,
                           'columns that the programs write and compare as text became text, every value kept: '
          UNION ALL SELECT 'kaoqinbiao', 4, 'extra', '', '', 0, '', 1, 0,
                           'columns the programs never write take a value when a row leaves them out: '
          UNION ALL SELECT 'kaoqinbiao', 5, 'key', 'kaoqinbiao_member_day', 'YY号,值班日期', 1, 'YY号', 2, 0,
                           'added key kaoqinbiao_member_day, for a member''s day'
          UNION ALL SELECT 'kaoqinbiao', 5, 'key', 'kaoqinbiao_member_day', 'YY号,值班日期', 2, '值班日期', 2, 0, ''
          UNION ALL SELECT 'kaoqinbiao', 6, 'key', 'kaoqinbiao_owner', '所属用户表', 1, '所属用户表', 1, 0,
                           'added key kaoqinbiao_owner, for an account''s rows'
          UNION ALL SELECT 'kaoqinbiao', 7, 'key', 'kaoqinbiao_owner_day', '所属用户表,值班日期', 1, '所属用户表', 2, 0,
                           'added key kaoqinbiao_owner_day, for an account''s month'
          UNION ALL SELECT 'kaoqinbiao', 7, 'key', 'kaoqinbiao_owner_day', '所属用户表,值班日期', 2, '值班日期', 2, 0, ''
          UNION ALL SELECT 'kaoqinbiao', 8, 'key', 'kaoqinbiao_member_owner', 'YY号,所属用户表,是否出勤,id', 1, 'YY号', 3, 8,
                           'added key kaoqinbiao_member_owner, '
                           'for an account''s members and their first and newest rows'
          UNION ALL SELECT 'kaoqinbiao', 8, 'key', 'kaoqinbiao_member_owner', 'YY号,所属用户表,是否出勤,id', 2, '所属用户表',
                           3, 8, ''
          UNION ALL SELECT 'kaoqinbiao', 8, 'key', 'kaoqinbiao_member_owner', 'YY号,所属用户表,是否出勤,id', 3, '是否出勤',
                           3, 8, ''
          UNION ALL SELECT 'kaoqinbiao', 8, 'key', 'kaoqinbiao_member_owner', 'YY号,所属用户表,是否出勤,id', 4, 'id', 3, 8, ''
          UNION ALL SELECT 'userer', 1, 'id', '', '', 0, '', 1, 0,
                           'added id numbering the rows in stored order, to change an account by its identity'
          UNION ALL SELECT 'userer', 2, 'pass', '', '', 0, '', 1, 0, ''
          UNION ALL SELECT 'userer', 3, 'text', '', '', 0, '', 1, 0,
                           'columns that the programs write and compare as text became text, every value kept: '
          UNION ALL SELECT 'userer', 4, 'extra', '', '', 0, '', 1, 0,
                           'columns the programs never write take a value when a row leaves them out: '
          UNION ALL SELECT 'userer', 5, 'key', 'userer_user', 'user', 1, 'user', 1, 0,
                           'added key userer_user, for signing in by user name'
          UNION ALL SELECT 'userer', 6, 'key', 'userer_YY', 'YY', 1, 'YY', 1, 0,
                           'added key userer_YY, for signing in by YY number'
          ) wanted ON wanted.role = tables.role
          WHERE tables.is_base AND (tables.role <> 'staff' OR tables.has_yy)
            AND CASE wanted.kind
                  WHEN 'engine' THEN tables.moves
                  WHEN 'id' THEN NOT tables.has_our_id
                  WHEN 'pass' THEN tables.pass_clause IS NOT NULL
                  WHEN 'extra' THEN tables.extra_clauses IS NOT NULL
                  WHEN 'text' THEN tables.text_clauses IS NOT NULL
                  -- A key that ends in id counts only once the table has our id.
                  WHEN 'key' THEN NOT (LOCATE(CONCAT('|', wanted.item, '|'), IFNULL(tables.key_entries, '')) > 0
                                       OR (LOCATE(CONCAT('|', wanted.key_columns, ','),
                                                  IFNULL(tables.key_entries, '')) > 0
                                           AND (tables.has_our_id OR wanted.key_columns NOT LIKE '%,id')))
                END
        ) found
      ) lacking
    ) parts
    GROUP BY parts.step, parts.name, parts.place
  ) items
  GROUP BY items.step, items.name
) changes
ORDER BY changes.step, changes.name;
