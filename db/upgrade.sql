-- What the programs need of the tables beyond what the earlier programs made, as a script
-- that adds it: one row per table that lacks something, holding one ALTER TABLE with all
-- of that table's changes (so that each table is changed whole or not at all) and, on the
-- next line, a SELECT of what changed and why; a row for the database's default character
-- set likewise. No row: nothing is missing.
--
-- The changes, and why the programs need each:
-- - userer, liuyan, kaoqinbiao gain `id`, numbering the rows they hold in the order they
--   are stored: rows are changed by their identity, never by a name that other rows share
--   (an account, a message marked shown), and messages and attendance rows are read in the
--   order they came;
-- - userer.`pass` is widened to varchar(255) when it holds less than 128 characters: it
--   stores Argon2id hashes (its character set, collation, NULL and default stay);
-- - the keys that the programs' look-ups use (the same as a new database has);
-- - liuyan, kaoqinbiao and every staff table move to InnoDB when their engine has no
--   transactions: the programs change them in transactions that must not half-happen.
-- - the database's default character set becomes kaoqinbiao's when they differ (a copy of
--   the earlier programs' tables loaded into a database made anew as utf8mb4): the staff
--   tables of accounts registered from then on take it, and a member's values are copied
--   from them into kaoqinbiao, which must be able to hold them.
-- Nothing else is converted: the tables' character sets, other column types and every
-- stored value stay.
--
-- The clauses hold even when another session changed the table since this plan was made
-- (a run cut off while the server was still working on a table).
--
-- Staff tables are the tables other than the four fixed ones that have a `YY号` column.
-- They come first and userer last, so that once userer has its id (what the programs check
-- at start) every other table has been brought up to date as well.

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
  SELECT tables.step, tables.name,
         GROUP_CONCAT(IF(wanted.kind = 'pass',
                         CONCAT('MODIFY `pass` varchar(255) CHARACTER SET ', tables.pass_charset,
                                ' COLLATE ', tables.pass_collation,
                                IF(tables.pass_nullable = 'YES', ' NULL', ' NOT NULL'),
                                IFNULL(CONCAT(' DEFAULT ', tables.pass_default), '')),
                         wanted.clause)
                      ORDER BY wanted.place SEPARATOR ', ') AS clauses,
         GROUP_CONCAT(REPLACE(wanted.note, '{engine}', tables.engine)
                      ORDER BY wanted.place SEPARATOR '; ') AS notes
  FROM (
    -- One row per table with what it has, from one pass over each catalogue. Its keys are
    -- listed as "|name|column,column,": a wanted key is there when one of that name is, or
    -- one that starts with its columns.
    SELECT facts.name, MAX(facts.is_base) AS is_base, MAX(facts.engine) AS engine,
           MAX(facts.transactional) AS transactional,
           CASE facts.name WHEN 'userer' THEN 'userer' WHEN 'banben' THEN 'banben'
                           WHEN 'kaoqinbiao' THEN 'kaoqinbiao' WHEN 'liuyan' THEN 'liuyan'
                           ELSE 'staff' END AS role,
           CASE facts.name WHEN 'userer' THEN 4 WHEN 'kaoqinbiao' THEN 3 WHEN 'liuyan' THEN 2
                           ELSE 1 END AS step,
           MAX(facts.has_id) AS has_id, MAX(facts.has_yy) AS has_yy,
           MAX(facts.pass_length) AS pass_length, MAX(facts.pass_charset) AS pass_charset,
           MAX(facts.pass_collation) AS pass_collation, MAX(facts.pass_nullable) AS pass_nullable,
           MAX(facts.pass_default) AS pass_default,
           GROUP_CONCAT(facts.key_entry SEPARATOR '') AS key_entries
    FROM (
      SELECT CONVERT(t.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin AS name,
             t.TABLE_TYPE = 'BASE TABLE' AS is_base, t.ENGINE AS engine,
             IFNULL(e.TRANSACTIONS, 'NO') AS transactional,
             NULL AS has_id, NULL AS has_yy, NULL AS pass_length, NULL AS pass_charset,
             NULL AS pass_collation, NULL AS pass_nullable, NULL AS pass_default, NULL AS key_entry
      FROM information_schema.TABLES t
      LEFT JOIN information_schema.ENGINES e ON e.ENGINE = t.ENGINE
      WHERE t.TABLE_SCHEMA = DATABASE()
      UNION ALL
      SELECT CONVERT(c.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin, NULL, NULL, NULL,
             c.COLUMN_NAME = 'id', c.COLUMN_NAME = 'YY号',
             IF(c.COLUMN_NAME = 'pass' AND c.DATA_TYPE IN ('char', 'varchar'), c.CHARACTER_MAXIMUM_LENGTH, NULL),
             IF(c.COLUMN_NAME = 'pass', c.CHARACTER_SET_NAME, NULL),
             IF(c.COLUMN_NAME = 'pass', c.COLLATION_NAME, NULL),
             IF(c.COLUMN_NAME = 'pass', c.IS_NULLABLE, NULL),
             IF(c.COLUMN_NAME = 'pass', c.COLUMN_DEFAULT, NULL), NULL
      FROM information_schema.COLUMNS c
      WHERE c.TABLE_SCHEMA = DATABASE()
      UNION ALL
      SELECT CONVERT(s.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin, NULL, NULL, NULL, NULL, NULL,
             NULL, NULL, NULL, NULL, NULL,
             CONCAT('|', s.INDEX_NAME, '|', GROUP_CONCAT(s.COLUMN_NAME ORDER BY s.SEQ_IN_INDEX SEPARATOR ','), ',')
      FROM information_schema.STATISTICS s
      WHERE s.TABLE_SCHEMA = DATABASE()
      GROUP BY CONVERT(s.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin, s.INDEX_NAME
    ) facts
    GROUP BY facts.name
  ) tables
  JOIN (
              SELECT 'staff' AS role, 1 AS place, 'engine' AS kind, '' AS item, '' AS key_columns,
                     'ENGINE=InnoDB' AS clause,
                     'moved from {engine} to InnoDB, for transactions' AS note
    UNION ALL SELECT 'staff', 2, 'key', 'member_yy', 'YY号', 'ADD KEY IF NOT EXISTS `member_yy` (`YY号`)',
                     'added key member_yy, for looking a member up by number'
    UNION ALL SELECT 'liuyan', 1, 'engine', '', '', 'ENGINE=InnoDB',
                     'moved from {engine} to InnoDB, for transactions'
    UNION ALL SELECT 'liuyan', 2, 'id', '', '',
                     'ADD COLUMN IF NOT EXISTS `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST',
                     'added id numbering the rows in stored order, to mark a message shown by its identity'
    UNION ALL SELECT 'liuyan', 3, 'key', 'liuyan_unread', 'shifoubobao,banquan',
                     'ADD KEY IF NOT EXISTS `liuyan_unread` (`shifoubobao`, `banquan`)',
                     'added key liuyan_unread, for finding unread messages'
    UNION ALL SELECT 'kaoqinbiao', 1, 'engine', '', '', 'ENGINE=InnoDB',
                     'moved from {engine} to InnoDB, for transactions'
    UNION ALL SELECT 'kaoqinbiao', 2, 'id', '', '',
                     'ADD COLUMN IF NOT EXISTS `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST',
                     'added id numbering the rows in stored order, for reading the newest rows first'
    UNION ALL SELECT 'kaoqinbiao', 3, 'key', 'kaoqinbiao_member_day', 'YY号,值班日期',
                     'ADD KEY IF NOT EXISTS `kaoqinbiao_member_day` (`YY号`, `值班日期`)',
                     'added key kaoqinbiao_member_day, for a member''s day'
    UNION ALL SELECT 'kaoqinbiao', 4, 'key', 'kaoqinbiao_owner', '所属用户表',
                     'ADD KEY IF NOT EXISTS `kaoqinbiao_owner` (`所属用户表`)',
                     'added key kaoqinbiao_owner, for an account''s rows'
    UNION ALL SELECT 'kaoqinbiao', 5, 'key', 'kaoqinbiao_owner_day', '所属用户表,值班日期',
                     'ADD KEY IF NOT EXISTS `kaoqinbiao_owner_day` (`所属用户表`, `值班日期`)',
                     'added key kaoqinbiao_owner_day, for an account''s month'
    UNION ALL SELECT 'kaoqinbiao', 6, 'key', 'kaoqinbiao_member_owner', 'YY号,所属用户表,是否出勤,id',
                     'ADD KEY IF NOT EXISTS `kaoqinbiao_member_owner` (`YY号`, `所属用户表`, `是否出勤`, `id`)',
                     'added key kaoqinbiao_member_owner, for an account''s members and their first and newest rows'
    UNION ALL SELECT 'userer', 1, 'id', '', '',
                     'ADD COLUMN IF NOT EXISTS `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST',
                     'added id numbering the rows in stored order, to change an account by its identity'
    UNION ALL SELECT 'userer', 2, 'pass', '', '', '',
                     'widened pass to varchar(255), for password hashes'
    UNION ALL SELECT 'userer', 3, 'key', 'userer_user', 'user', 'ADD KEY IF NOT EXISTS `userer_user` (`user`)',
                     'added key userer_user, for signing in by user name'
    UNION ALL SELECT 'userer', 4, 'key', 'userer_YY', 'YY', 'ADD KEY IF NOT EXISTS `userer_YY` (`YY`)',
                     'added key userer_YY, for signing in by YY number'
  ) wanted ON wanted.role = tables.role
  WHERE tables.is_base AND (tables.role <> 'staff' OR tables.has_yy)
    AND CASE wanted.kind
          WHEN 'engine' THEN tables.transactional <> 'YES'
          WHEN 'id' THEN NOT tables.has_id
          WHEN 'pass' THEN tables.pass_length < 128
          WHEN 'key' THEN NOT (LOCATE(CONCAT('|', wanted.item, '|'), IFNULL(tables.key_entries, '')) > 0
                               OR LOCATE(CONCAT('|', wanted.key_columns, ','), IFNULL(tables.key_entries, '')) > 0)
        END
  GROUP BY tables.step, tables.name
) changes
ORDER BY changes.step, changes.name;
