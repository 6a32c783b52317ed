-- The four fixed tables of database userzu, made when they are missing, and the version
-- row. Every other table in the database is an account's staff table, created at
-- registration. Tables that exist already are left as they are: upgrade.sql brings those
-- up to what these definitions hold (a new database needs nothing from it). Loading it
-- twice is harmless; it returns a line for each table it makes. The rows are DYNAMIC
-- whatever the server's default: in COMPACT rows a key part holds 767 bytes, less than a
-- varchar(255) of utf8mb4.

SET @missing = NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                           WHERE TABLE_SCHEMA = DATABASE() AND BINARY TABLE_NAME = 'userer');
CREATE TABLE IF NOT EXISTS `userer` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `user` varchar(255) NULL,
  `pass` varchar(255) NULL,          -- an Argon2id hash (a legacy plain row is re-hashed at sign-in)
  `name` varchar(255) NULL,
  `YY` varchar(255) NULL,
  `pingdao` varchar(255) NULL,
  `zhuangtai` varchar(255) NULL,
  `banquan` varchar(255) NULL,
  KEY `userer_user` (`user`),
  KEY `userer_YY` (`YY`)
) ENGINE=InnoDB ROW_FORMAT=DYNAMIC DEFAULT CHARSET=utf8mb4;
SELECT 'userer: created' FROM DUAL WHERE @missing;

SET @missing = NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                           WHERE TABLE_SCHEMA = DATABASE() AND BINARY TABLE_NAME = 'banben');
CREATE TABLE IF NOT EXISTS `banben` (
  `banbenhao` varchar(255) NULL,
  `xiazaidizhi` varchar(2048) NULL
) ENGINE=InnoDB ROW_FORMAT=DYNAMIC DEFAULT CHARSET=utf8mb4;
SELECT 'banben: created' FROM DUAL WHERE @missing;

INSERT INTO `banben` (`banbenhao`, `xiazaidizhi`)
  SELECT 'v1.0', '' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `banben`);
SELECT 'banben: added the version row v1.0' FROM DUAL WHERE ROW_COUNT() > 0;

SET @missing = NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                           WHERE TABLE_SCHEMA = DATABASE() AND BINARY TABLE_NAME = 'kaoqinbiao');
CREATE TABLE IF NOT EXISTS `kaoqinbiao` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,  -- the order rows were added in
  `昵称` varchar(255) NULL,
  `部门` varchar(255) NULL,
  `职位` varchar(255) NULL,
  `YY号` varchar(255) NULL,
  `在线时间` varchar(255) NULL,
  `是否出勤` varchar(255) NULL,
  `值班日期` varchar(255) NULL,
  `值班时间` varchar(255) NULL,
  `备注` varchar(255) NULL,
  `消息留言` varchar(1024) NULL,
  `状态` varchar(255) NULL,
  `上档时间` varchar(255) NULL,
  `下档时间` varchar(255) NULL,
  `所属用户表` varchar(255) NULL,
  KEY `kaoqinbiao_member_day` (`YY号`, `值班日期`),
  KEY `kaoqinbiao_owner` (`所属用户表`),
  KEY `kaoqinbiao_owner_day` (`所属用户表`, `值班日期`),
  KEY `kaoqinbiao_member_owner` (`YY号`, `所属用户表`, `是否出勤`, `id`)
) ENGINE=InnoDB ROW_FORMAT=DYNAMIC DEFAULT CHARSET=utf8mb4;
SELECT 'kaoqinbiao: created' FROM DUAL WHERE @missing;

SET @missing = NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                           WHERE TABLE_SCHEMA = DATABASE() AND BINARY TABLE_NAME = 'liuyan');
CREATE TABLE IF NOT EXISTS `liuyan` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `YY` varchar(255) NULL,
  `shijian` varchar(255) NULL,
  `xiaoxi` varchar(1024) NULL,
  `shifoubobao` varchar(16) NULL,
  `banquan` varchar(255) NULL,
  KEY `liuyan_unread` (`shifoubobao`, `banquan`)
) ENGINE=InnoDB ROW_FORMAT=DYNAMIC DEFAULT CHARSET=utf8mb4;
SELECT 'liuyan: created' FROM DUAL WHERE @missing;
