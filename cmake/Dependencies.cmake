# The controller reads and writes the scenes' picture archives, checks program updates' signatures
# and counts what outside pictures' compressed data inflate to.
find_package(LibArchive REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)

if(VELMORA_BUILD_EDITOR)
  find_package(Qt5 5.15 REQUIRED COMPONENTS PrintSupport OpenGL Multimedia)
  # Libraries beyond Qt: QCustomPlot ships a CMake package; the rest come through pkg-config.
  find_package(PkgConfig REQUIRED)
  find_package(QCustomPlot REQUIRED)
  pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  # The editor uploads into the controller's show folder by FTP.
  find_package(CURL REQUIRED)
endif()
