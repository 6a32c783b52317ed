-- The grants that the application user (@app_user, the user of connection.ini) lacks in
-- this database, as a script like upgrade.sql's: per account of that name (one per host it
-- may connect from) that lacks some of them, a GRANT and a SELECT of what it added. The
-- programs read and write rows and create the staff tables at registration: SELECT,
-- INSERT, UPDATE, DELETE and CREATE, held on the whole server or on this database (also
-- through a pattern such as `userzu%`). Needs an administrator's session that may read the
-- server's accounts; no row when nothing is missing. A name with no account at all fails
-- with that reason. (MariaDB keeps roles among the accounts: a role of that name is no
-- account; MySQL reads no /*M! ... */.)

SELECT CONCAT('SIGNAL SQLSTATE ''45000'' SET MESSAGE_TEXT = ',
              QUOTE(CONCAT('the database user ', @app_user, ' of connection.ini has no account on this server')),
              ';') AS plan
FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM mysql.user WHERE User = @app_user)
UNION ALL
SELECT CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE, CREATE ON `',
              REPLACE(REPLACE(REPLACE(REPLACE(DATABASE(), '\\', '\\\\'), '`', '``'), '_', '\\_'), '%', '\\%'),
              '`.* TO ', QUOTE(accounts.User), '@', QUOTE(accounts.Host), ';\n',
              'SELECT ', QUOTE(CONCAT(accounts.User, '@', accounts.Host, ': granted ', accounts.missing,
                                      ' on ', DATABASE(), ', for reading and writing rows and creating staff tables')),
              ';')
FROM (
  SELECT u.User, u.Host,
         CONCAT_WS(', ',
                   IF(MAX(u.Select_priv = 'Y' OR d.Select_priv = 'Y'), NULL, 'SELECT'),
                   IF(MAX(u.Insert_priv = 'Y' OR d.Insert_priv = 'Y'), NULL, 'INSERT'),
                   IF(MAX(u.Update_priv = 'Y' OR d.Update_priv = 'Y'), NULL, 'UPDATE'),
                   IF(MAX(u.Delete_priv = 'Y' OR d.Delete_priv = 'Y'), NULL, 'DELETE'),
                   IF(MAX(u.Create_priv = 'Y' OR d.Create_priv = 'Y'), NULL, 'CREATE')) AS missing
  FROM mysql.user u
  LEFT JOIN mysql.db d ON d.User = u.User AND d.Host = u.Host AND DATABASE() LIKE d.Db
  WHERE u.User = @app_user /*M! AND u.is_role = 'N' */
  GROUP BY u.User, u.Host
) accounts
WHERE accounts.missing <> ''
ORDER BY plan;
