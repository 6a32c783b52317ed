#!/usr/bin/perl
# Writes a workbook with Spreadsheet::WriteExcel, another writer than ours, holding texts,
# numbers, a date and blank cells on sheet 1 and something else on sheet 2.
#   perl write_foreign_workbook.pl OUT.xls
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my $path = shift or die "usage: $0 OUT.xls\n";
my $workbook = Spreadsheet::WriteExcel->new($path) or die "cannot write $path: $!\n";
my $sheet = $workbook->add_worksheet('人员');
my $other = $workbook->add_worksheet('Other');
my $date = $workbook->add_format(num_format => 'yyyy-mm-dd');

$sheet->write_string(0, 0, '编号');
$sheet->write_string(0, 1, '昵称');
$sheet->write_string(0, 2, 'YY号');
$sheet->write_string(0, 3, '手机号');
$sheet->write_string(0, 4, '备注');

$sheet->write_number(1, 0, 1);
$sheet->write_string(1, 1, '张三√');
$sheet->write_string(1, 2, '0123');
$sheet->write_number(1, 3, 13812345678);
$sheet->write_number(1, 4, 0.5);

$sheet->write_number(2, 0, 2);
$sheet->write_string(2, 1, 'Ann × Bob');
$sheet->write_number(2, 2, 987654321);
$sheet->write_number(2, 3, -7);
$sheet->write_date_time(2, 4, '2024-03-05T', $date);

# row 4 (index 3) left empty; row 5 has a gap in column b
$sheet->write_number(4, 0, 3);
$sheet->write_number(4, 2, 1e20);
$sheet->write_number(4, 3, 1 / 3);
$sheet->write_string(4, 4, '末尾');

$other->write_string(0, 0, 'not read');
$workbook->close() or die "cannot write $path\n";
