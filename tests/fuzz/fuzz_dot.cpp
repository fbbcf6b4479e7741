// The controller's download file reader on any bytes: the stand-alone check, then what the show
// loader reads (header, rest values, every slot's index entry and record, the first block).

#include "fuzzinput.h"

#include "dotformat.h"
#include "show/dotreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFile file(data, size, QStringLiteral("show.dot2"));
    check_dot_file(file.path);

    dot_file.close();
    dot_file_index.close();
    dot_file.setFileName(file.path);
    dot_file_index.setFileName(file.path);
    if (!dot_file.open(QIODevice::ReadOnly) || !dot_file_index.open(QIODevice::ReadOnly))
        return 0;
    dot_in.setDevice(&dot_file);
    dot_in_index.setDevice(&dot_file_index);
    u8 header[dotformat::HEADER_SIZE] = {};
    if (dot_in.readRawData(reinterpret_cast<char *>(header), sizeof header) == int(sizeof header)) {
        dot_key_from(header, dot_xor);
        dot_xor_process(header + 4, dotformat::HEADER_SIZE - 4, 4);
        const DotHeaderValues values = dot_header_values(header);
        dot_time_stamp_text(values.sec);
        const qint64 indexEnd = dotformat::index_Pos(values.dmx_col) + dotformat::INDEX_ENTRY_SIZE * values.row;
        if (values.marker_ok && dot_header_playable(values) && dot_file.size() >= indexEnd) {
            dot_take_header(values);
            dot_read_rest_values();
            u8 line[1024];
            for (int slot = 0; slot < dot_row; ++slot)
                dot_read_record(dot_read_index_entry(slot), line);
            dot_load_block(dot_data_0, 0);
        }
    }
    dot_file.close();
    dot_file_index.close();
    dot_forget_show();
    return 0;
}
