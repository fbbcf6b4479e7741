# Libraries beyond Qt: QCustomPlot ships a CMake package; the rest come through pkg-config.
find_package(QCustomPlot REQUIRED)
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# The controller reads the scenes' picture archives and checks program updates' signatures.
find_package(LibArchive REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
