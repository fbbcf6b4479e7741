// The editor's workbook reader on any bytes, up to the pyro articles it makes of the sheet.

#include "fuzzinput.h"

#include "dev/excelbase.h"
#include "dev/pyroxlsx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_Application();
    FuzzFile file(data, size, QStringLiteral("pyro_KORVAL_fuzz.xlsx"));
    ExcelBase excel;
    QVariant rows;
    if (excel.read_Xlsx(file.path, rows)) {
        QVector<Pyrodata_t *> articles;
        pyro_Read_Xlsx(rows, articles);
        qDeleteAll(articles);
    }
    return 0;
}
