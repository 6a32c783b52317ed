-- The four fixed tables of database userzu and the version row. Loading it twice is
-- harmless. Every other table in the database is an account's personnel table, created
-- at registration.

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
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `banben` (
  `banbenhao` varchar(255) NULL,
  `xiazaidizhi` varchar(2048) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO `banben` (`banbenhao`, `xiazaidizhi`)
  SELECT 'v1.0', '' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `banben`);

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
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A table made before it had its `id` gains one, numbering the rows it holds in the order
-- they were stored.
ALTER TABLE `kaoqinbiao` ADD COLUMN IF NOT EXISTS
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST;

-- The month of an account's rows (the monthly grid) is read by the date's leading text.
ALTER TABLE `kaoqinbiao` ADD INDEX IF NOT EXISTS `kaoqinbiao_owner_day` (`所属用户表`, `值班日期`);

-- The members of an account's attended rows, each with its first and newest row (the
-- monthly grid): the server jumps from number to number in this index instead of reading
-- every row, which it does only when the grouped number comes before the compared account
-- and mark.
ALTER TABLE `kaoqinbiao` ADD INDEX IF NOT EXISTS
  `kaoqinbiao_member_owner` (`YY号`, `所属用户表`, `是否出勤`, `id`);

CREATE TABLE IF NOT EXISTS `liuyan` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `YY` varchar(255) NULL,
  `shijian` varchar(255) NULL,
  `xiaoxi` varchar(1024) NULL,
  `shifoubobao` varchar(16) NULL,
  `banquan` varchar(255) NULL,
  KEY `liuyan_unread` (`shifoubobao`, `banquan`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
