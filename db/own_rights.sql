-- The rights that the application user lacks in database @database, as it sees them itself,
-- run in its own session: of SELECT, INSERT, UPDATE, DELETE and CREATE (what the programs
-- do), those it holds neither on the whole server nor on this database (also through a
-- pattern such as `userzu%`), on one line; no line when it has them all. For an
-- administrator who may not read the server's accounts, and so cannot tell.

-- The account as information_schema names it: 'user'@'host' (a host holds no "@").
SET @host = SUBSTRING_INDEX(CURRENT_USER(), '@', -1);
SET @grantee = CONCAT('''', LEFT(CURRENT_USER(), CHAR_LENGTH(CURRENT_USER()) - CHAR_LENGTH(@host) - 1),
                      '''@''', @host, '''');

SELECT rights.missing
FROM (
  SELECT CONCAT_WS(', ', IF(MAX(held.right_name = 'SELECT'), NULL, 'SELECT'),
                   IF(MAX(held.right_name = 'INSERT'), NULL, 'INSERT'),
                   IF(MAX(held.right_name = 'UPDATE'), NULL, 'UPDATE'),
                   IF(MAX(held.right_name = 'DELETE'), NULL, 'DELETE'),
                   IF(MAX(held.right_name = 'CREATE'), NULL, 'CREATE')) AS missing
  FROM (
    SELECT u.PRIVILEGE_TYPE AS right_name FROM information_schema.USER_PRIVILEGES u WHERE u.GRANTEE = @grantee
    UNION ALL
    SELECT s.PRIVILEGE_TYPE FROM information_schema.SCHEMA_PRIVILEGES s
    WHERE s.GRANTEE = @grantee AND @database LIKE s.TABLE_SCHEMA
    UNION ALL
    SELECT ''
  ) held
) rights
WHERE rights.missing <> '';
