// How an import is cut into batches: at most 1,000 members, never none, and each batch's
// statements within what the server takes in one packet, however long the values.

#include "records/staff_row_writes.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// The sizes of the batches that cut `rows` from the first to the last.
std::vector<std::size_t> batch_sizes(std::span<const staff_row> rows, std::size_t statement_bytes) {
    std::vector<std::size_t> sizes;
    while (!rows.empty()) {
        const std::size_t size = imported_batch_size(rows, statement_bytes);
        if (size == 0)
            break;
        sizes.push_back(size);
        rows = rows.subspan(size);
    }
    return sizes;
}

staff_row filled_row(const std::string& value) {
    staff_row row;
    for (std::size_t column = 0; column < 13; ++column)
        staff_value(row, column) = value;
    return row;
}

TEST(imported_batch, AtMostAThousandMembers) {
    const std::vector<staff_row> rows(2500, filled_row("中文 123"));
    EXPECT_EQ(batch_sizes(rows, 16 << 20), (std::vector<std::size_t>{1000, 1000, 500}));
    EXPECT_EQ(imported_batch_size({}, 16 << 20), 0u);
}

TEST(imported_batch, AMemberLargerThanAPacketStillMakesABatchOfItsOwn) {
    const std::vector<staff_row> rows(3, filled_row(std::string(100000, 'x')));
    EXPECT_EQ(batch_sizes(rows, 1 << 20), (std::vector<std::size_t>{1, 1, 1}));
}

// Quotes, the values that escaping doubles: a batch's multi-row INSERT (the largest of its
// statements) stays within a packet of 1 MiB.
TEST(imported_batch, TheLongestValuesStayWithinAPacket) {
    const std::size_t packet = 1 << 20;
    std::vector<staff_row> rows(400, filled_row(std::string(255, '\'')));
    const std::vector<std::size_t> sizes = batch_sizes(rows, packet);
    ASSERT_GT(sizes.size(), 1u);
    std::size_t taken = 0;
    for (std::size_t size : sizes) {
        // Without a connection the values are escaped as the server's would be.
        std::string insert = insert_staff_row_statement(nullptr, "abcdefghij", rows[taken]);
        insert.pop_back();  // its ";"
        for (std::size_t i = 1; i < size; ++i) {
            const std::string single = insert_staff_row_statement(nullptr, "abcdefghij", rows[taken + i]);
            const std::size_t values = single.find(" VALUES ") + 8;
            insert += ", " + single.substr(values, single.size() - values - 1);
        }
        EXPECT_LE(insert.size(), packet);
        taken += size;
    }
    EXPECT_EQ(taken, rows.size());
}

}  // namespace
