/*
 * Writes one stream into a new compound file through three libgsf objects: a stdio sink over the
 * caller's FILE, an MSOLE container over the sink, and one child stream in the container. open()
 * builds the chain, write() feeds the child, and close() finishes the child and then the container
 * and reports the first error found. release() drops the references in that order and runs from
 * every exit.
 */
#include "office/ole_stream_output.h"

#include "office/gsf_library.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

namespace {

std::string error_of(GsfOutput* output) {
    const GError* error = output ? gsf_output_error(output) : nullptr;
    return error && error->message ? error->message : "write error";
}

}  // namespace

ole_stream_output::~ole_stream_output() {
    release();
}

office_result ole_stream_output::open(std::FILE* file, const std::string& file_name, const char* stream_name) {
    init_gsf_library();
    release();
    // A failed write from an earlier container is forgotten once a new one starts.
    failed_ = false;
    sink_ = gsf_output_stdio_new_FILE(file_name.c_str(), file, TRUE);
    if (sink_)
        container_ = gsf_outfile_msole_new(sink_);
    if (container_)
        stream_ = gsf_outfile_new_child(container_, stream_name, FALSE);
    if (!stream_) {
        release();
        return office_failure("cannot start a workbook in " + file_name);
    }
    return {};
}

bool ole_stream_output::write(std::string_view bytes) {
    if (!stream_ || failed_)
        return false;
    if (!bytes.empty() && !gsf_output_write(stream_, bytes.size(), reinterpret_cast<const guint8*>(bytes.data())))
        failed_ = true;
    return !failed_;
}

office_result ole_stream_output::close() {
    if (!stream_)
        return office_failure("no workbook open");
    // A failed write into the sink leaves its error on the sink; the stream and the
    // container report only that closing failed.
    bool closed = gsf_output_close(stream_);
    // The container is closed even when closing the stream failed, because the call comes before
    // `closed` in the conjunction.
    closed = gsf_output_close(GSF_OUTPUT(container_)) && closed;
    const bool sink_failed = gsf_output_error(sink_) != nullptr;
    // The sink's error is preferred, then the stream's, else a generic message.
    std::string error = sink_failed ? error_of(sink_) : failed_ ? error_of(stream_) : "cannot finish the workbook";
    const bool ok = closed && !failed_ && !sink_failed;
    release();
    if (!ok)
        return office_failure(error);
    return {};
}

void ole_stream_output::release() {
    if (stream_) {
        g_object_unref(stream_);
        stream_ = nullptr;
    }
    if (container_) {
        g_object_unref(container_);
        container_ = nullptr;
    }
    if (sink_) {
        g_object_unref(sink_);
        sink_ = nullptr;
    }
}
