#pragma once
// One stream in a new OLE2 compound file (the container of .xls workbooks), written
// through libgsf into an open stdio file. libgsf places a stream under 4,096 bytes in the
// mini stream and larger ones in big blocks.

#include "office/office_result.h"

#include <cstdio>
#include <string>
#include <string_view>

struct _GsfOutput;
struct _GsfOutfile;

class ole_stream_output {
public:
    ole_stream_output() = default;
    ~ole_stream_output();  // abandons an unclosed container
    ole_stream_output(const ole_stream_output&) = delete;
    ole_stream_output& operator=(const ole_stream_output&) = delete;

    // Starts the container in `file` (kept open: the caller closes it) and its one
    // stream, named `stream_name`.
    office_result open(std::FILE* file, const std::string& file_name, const char* stream_name);
    // False once any write has failed; close() then says why.
    bool write(std::string_view bytes);
    // Ends the stream and writes the container's directory and allocation tables.
    office_result close();

private:
    void release();

    _GsfOutput* sink_ = nullptr;
    _GsfOutfile* container_ = nullptr;
    _GsfOutput* stream_ = nullptr;
    bool failed_ = false;
};
