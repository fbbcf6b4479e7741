# A cross build runs the host's Qt code generators and translation compiler: the sysroot's are
# built for the board. Qt's packages take these targets when they already exist.
foreach(tool moc rcc uic)
  find_program(VELMORA_HOST_${tool} ${tool} PATHS /usr/lib/qt5/bin NO_DEFAULT_PATH)
  if(NOT VELMORA_HOST_${tool})
    message(FATAL_ERROR "The host's Qt ${tool} is missing (qtbase5-dev-tools)")
  endif()
  add_executable(Qt5::${tool} IMPORTED)
  set_target_properties(Qt5::${tool} PROPERTIES IMPORTED_LOCATION ${VELMORA_HOST_${tool}})
endforeach()
find_path(Qt5LinguistTools_DIR Qt5LinguistToolsConfig.cmake
  PATHS /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/Qt5LinguistTools
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
