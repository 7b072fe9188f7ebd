# What the Windows programs need beside them, installed with them: the Qt DLLs, the Qt
# plugins Windows needs (the window-system integration, the native style, JPEG pictures;
# PNG and BMP are built into QtGui) and the MinGW-w64 run-time DLLs. Windows finds DLLs in
# the program's folder and Qt its plugins in the folders below it, so "cmake --install" gives
# a folder that runs as it is (scripts/build-windows.sh zips it).

foreach(module Core Gui Widgets Network)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

foreach(plugin QWindowsIntegrationPlugin:platforms QWindowsVistaStylePlugin:styles
    QJpegPlugin:imageformats)
  string(REPLACE ":" ";" parts ${plugin})
  list(GET parts 0 target)
  list(GET parts 1 folder)
  install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder})
endforeach()

# The compiler's own run-time DLLs, where the compiler says they are.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler names no ${dll} (got \"${path}\")")
  endif()
  file(REAL_PATH "${path}" path)
  install(FILES ${path} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
