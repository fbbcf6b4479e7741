// The editor's device library reader on any bytes, and the writer on what it read.

#include "fuzzinput.h"

#include "dev/devlibxml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFile file(data, size, QStringLiteral("dev_USER_fuzz.xml"));
    QString path = file.path;
    QVector<Devdata_t *> types;
    QStringList problems;
    if (lib_Read_Xml(1, path, types, &problems))
        lib_Write_Xml(file.folder.filePath(QStringLiteral("dev_USER_again.xml")), types);
    qDeleteAll(types);
    return 0;
}
