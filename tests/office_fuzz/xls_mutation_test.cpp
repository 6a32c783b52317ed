// A few thousand deterministic mutations of the workbook fixtures, read under
// AddressSanitizer and UndefinedBehaviorSanitizer: bits flipped, bytes set, lengths changed,
// records cut, removed and repeated, files truncated and grown, both in the whole file and
// in the workbook stream alone; then a few workbooks built here that no mutation reaches
// (a row of blanks written over and over). Every read must end (a watchdog stops one that
// hangs), give cells or a failure with its kind and reason, and allocate no more than a
// small multiple of what it read.
//   xls_mutation_test FIXTURE_FOLDER [MUTATIONS_PER_FIXTURE]

#include "biff8_cells.h"
#include "office/ole_stream_input.h"
#include "office/xls_reader.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The allocator hooks of the sanitizers' run-time (declared here: gcc ships no header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace {

// Bytes allocated during a read, through the sanitizer's allocator hooks.
std::size_t allocated_now = 0;
std::size_t allocated_peak = 0;

void on_malloc(const volatile void*, std::size_t size) {
    allocated_now += size;
    allocated_peak = std::max(allocated_peak, allocated_now);
}
void on_free(const volatile void* pointer) {
    const std::size_t size = __sanitizer_get_allocated_size(pointer);
    allocated_now -= std::min(size, allocated_now);
}

// splitmix64: the same mutations on every run.
class random_numbers {
public:
    explicit random_numbers(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t state_;
};

void put_u16(std::string& bytes, std::size_t at, unsigned value) {
    if (at + 2 <= bytes.size()) {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
    }
}

// Where each record of a stream starts.
std::vector<std::size_t> record_starts(const std::string& stream) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        starts.push_back(at);
        at += 4 + (static_cast<unsigned char>(stream[at + 2]) | static_cast<unsigned char>(stream[at + 3]) << 8);
    }
    return starts;
}

// Any bytes: flipped, set, truncated, grown, a value of extremes written.
std::string mutate_bytes(std::string bytes, random_numbers& random) {
    const int count = 1 + static_cast<int>(random.below(3));
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        const std::size_t at = random.below(bytes.size());
        switch (random.below(6)) {
        case 0:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.below(8)));
            break;
        case 1:
            bytes[at] = "\x00\xFF\x7F\x80\x01"[random.below(5)];
            break;
        case 2:
            bytes.resize(random.below(bytes.size()));
            break;
        case 3:
            put_u16(bytes, at, random.below(2) ? 0xFFFF : static_cast<unsigned>(random.next()));
            break;
        case 4:
            bytes.append(bytes.substr(random.below(bytes.size()), random.below(4096)));
            break;
        default:
            for (std::size_t j = 0; j < 8 && at + j < bytes.size(); ++j)
                bytes[at + j] = static_cast<char>(random.next());
            break;
        }
    }
    return bytes;
}

// A workbook stream, record by record: a length set to 0 or to anything, a value in a
// record's data set to an extreme, a record cut out, repeated or cut short, or made the
// last one, shorter.
std::string mutate_records(std::string stream, random_numbers& random) {
    const std::vector<std::size_t> starts = record_starts(stream);
    if (starts.empty())
        return mutate_bytes(std::move(stream), random);
    const std::size_t at = starts[random.below(starts.size())];
    const std::size_t length = static_cast<unsigned char>(stream[at + 2]) | static_cast<unsigned char>(stream[at + 3])
                                                                                << 8;
    switch (random.below(8)) {
    case 0:
        put_u16(stream, at + 2, 0);
        break;
    case 7: {
        // shorter, and the last record of the stream: what it lacks lies past the end
        const std::size_t shorter = random.below(length + 1);
        put_u16(stream, at + 2, static_cast<unsigned>(shorter));
        stream.resize(at + 4 + shorter);
        break;
    }
    case 1:
        put_u16(stream, at + 2,
                random.below(2) ? static_cast<unsigned>(length + 1 + random.below(16))
                                : static_cast<unsigned>(random.next()));
        break;
    case 2:
        if (length > 0)
            put_u16(stream, at + 4 + random.below(length), "\x00\xFF\x80\x7F"[random.below(4)] == 0 ? 0 : 0xFFFF);
        break;
    case 3:
        if (length > 0)
            stream[at + 4 + random.below(length)] ^= static_cast<char>(1 << random.below(8));
        break;
    case 4:
        stream.erase(at, std::min(stream.size() - at, 4 + length));
        break;
    case 5:
        stream.insert(at, stream.substr(at, 4 + length));
        break;
    default:
        stream.resize(at + random.below(4 + length));
        break;
    }
    return stream;
}

std::string file_content(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using biff8::label;
using biff8::row_of_blanks;
using biff8::row_of_numbers;
using biff8::stream_of_cells;

// Workbooks no mutation of the fixtures makes, each a way to make a reader take memory:
// places written again and again, and cells that the file gives in fewer bytes than their
// entries and texts take (sized so that a buffer doubling as they come takes the most).
struct built_stream {
    std::string name;
    std::string stream;
};
std::vector<built_stream> built_streams() {
    std::vector<built_stream> built;
    std::string cells;
    for (int i = 0; i < 32769; ++i)
        cells += row_of_blanks(0);
    built.push_back({"one row of 256 blanks written 32,769 times", stream_of_cells(cells)});
    cells.clear();
    for (unsigned row = 0; row < 32768; ++row)
        cells += row_of_blanks(row);
    built.push_back({"32,768 rows of 256 blanks", stream_of_cells(cells)});
    // -1.00000496360009E-102 and the like (the high bits of -1E-100, divided by 100): 22
    // characters mostly.
    const auto long_number = [](unsigned column) { return (0xAB2BFF2Cu + ((2 * column + 1) << 2)) | 1u; };
    cells.clear();
    for (unsigned row = 0; row < 4097; ++row)
        cells += row_of_numbers(row, long_number);
    built.push_back({"4,097 rows of 256 numbers of 22 characters", stream_of_cells(cells)});
    // 8,000 Latin-1 letters that GB18030 gives 4 bytes each.
    cells.clear();
    for (unsigned i = 0; i < 525; ++i)
        cells += label(i, 0, 8000, '\xA1');
    built.push_back({"525 labels of 8,000 Latin-1 letters", stream_of_cells(cells)});
    return built;
}

int failures = 0;
std::size_t container_complaints = 0;

// libgsf complains on stderr about every broken container it meets: counted, not shown.
void count_complaint(const gchar*, GLogLevelFlags, const gchar*, gpointer) {
    ++container_complaints;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
}

// One read of `input`, held in a buffer of its exact size so that any read past its end
// meets the sanitizer: it ends, it says what it did, it stays within its memory.
template <typename Read>
void check_read(const std::string& label, const std::string& input, Read read) {
    const std::size_t input_size = input.size();
    const std::unique_ptr<char[]> exact(new char[input_size]);
    std::copy(input.begin(), input.end(), exact.get());
    allocated_now = allocated_peak = 0;
    // A read that never ends is caught here; the largest inputs take seconds under the
    // sanitizers, more on a machine busy with other builds.
    alarm(60);
    sheet_cells cells;
    const office_result result = read(std::string_view(exact.get(), input_size), cells);
    alarm(0);
    std::size_t text_bytes = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text_bytes += cells[i].text.size();
    if (!result && (result.error.empty() || result.kind == office_error::none))
        fail(label + ": a failure without its reason");
    if (!result && !cells.empty())
        fail(label + ": cells given on failure");
    const std::size_t budget = 8 * input_size + (256u << 10);
    if (allocated_peak > budget)
        fail(label + ": allocated " + std::to_string(allocated_peak) + " bytes for " + std::to_string(input_size));
    (void)text_bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FIXTURE_FOLDER [MUTATIONS_PER_FIXTURE]\n", argv[0]);
        return 2;
    }
    const std::size_t per_fixture = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 500;
    std::vector<std::filesystem::path> fixtures;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".xls")
            fixtures.push_back(entry.path());
    std::sort(fixtures.begin(), fixtures.end());
    if (fixtures.empty()) {
        std::fprintf(stderr, "no .xls fixtures in %s\n", argv[1]);
        return 2;
    }

    g_log_set_default_handler(count_complaint, nullptr);
    // The conversion table is made once, before the reads are measured.
    {
        sheet_cells warm;
        read_xls_content(file_content(fixtures.front()), "warm-up", warm);
    }
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);

    std::size_t reads = 0;
    for (std::size_t f = 0; f < fixtures.size(); ++f) {
        const std::string name = fixtures[f].filename().string();
        const std::string file = file_content(fixtures[f]);
        std::string stream;
        if (!read_workbook_stream(file, name, stream)) {
            fail(name + ": the fixture itself cannot be read");
            continue;
        }
        check_read(name, file, [&](std::string_view input, sheet_cells& cells) {
            const office_result read = read_xls_content(input, name, cells);
            if (!read)
                fail(name + ": the fixture itself is refused: " + read.error);
            return read;
        });
        random_numbers random(0x5EED0000u + f);
        for (std::size_t i = 0; i < per_fixture; ++i, ++reads) {
            const std::string label = name + " mutation " + std::to_string(i);
            if (i % 3 == 0) {
                const std::string mutated = mutate_bytes(file, random);
                check_read(label, mutated, [&](std::string_view input, sheet_cells& cells) {
                    return read_xls_content(input, label, cells);
                });
            } else {
                const std::string mutated = mutate_records(stream, random);
                check_read(label, mutated, [&](std::string_view input, sheet_cells& cells) {
                    return read_workbook_stream_cells(input, label, cells);
                });
            }
        }
    }
    for (const built_stream& built : built_streams()) {
        check_read(built.name, built.stream, [&](std::string_view input, sheet_cells& cells) {
            const office_result read = read_workbook_stream_cells(input, built.name, cells);
            if (!read)
                fail(built.name + ": refused: " + read.error);
            return read;
        });
    }
    std::printf("%zu mutations of %zu workbooks read (libgsf complained %zu times), %d failures\n", reads,
                fixtures.size(), container_complaints, failures);
    return failures == 0 ? 0 : 1;
}
