#!/usr/bin/perl
# Writes the rows of bench_workbook's write_65535x14 with Spreadsheet::WriteExcel, every
# cell a text in the number format "@", for timing beside it (see README).
#   perl bench/write_workbook.pl OUT.xls
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my $path = shift or die "usage: $0 OUT.xls\n";
my $workbook = Spreadsheet::WriteExcel->new($path) or die "cannot write $path: $!\n";
my $sheet = $workbook->add_worksheet();
my $text = $workbook->add_format(num_format => '@');

my @titles = ('编号', '昵称', '部门', '职位', 'YY号', 'QQ号', '微信号', '手机号', '在线时间',
              '入会时间', '审核人/考核人', '地址', '备注', '状态');
my @departments = ('一部', '二部', '三部', '四部', '五部');
my @positions = ('主持', '管理', '运营', '助理');
my @reviewers = ('张三', '李四', '王五');
my @states = ('在线', '离线', '离职');

$sheet->write_string(0, $_, $titles[$_], $text) for 0 .. $#titles;
for my $i (1 .. 65535) {
    my @row = ($i, "昵称$i", $departments[$i % 5], $positions[$i % 4], 10000000 + $i * 7,
               100000 + $i * 13, "wx_$i", 13800000000 + $i, '20:00-22:00',
               '2024年' . ($i % 12 + 1) . '月' . ($i % 28 + 1) . '日', $reviewers[$i % 3],
               "广东省深圳市南山区${i}号", $i % 2 ? '' : "备注$i", $states[$i % 3]);
    $sheet->write_string($i, $_, "$row[$_]", $text) for 0 .. $#row;
}
$workbook->close() or die "cannot write $path\n";
