# velmar_ship_data(<program> <subfolder> <files...>)
#
# Files a program reads at run time. They are copied beside the program in
# the build tree, so that it runs from there, and installed to
# share/<program>/<subfolder>. The programs look in both places relative to
# their own folder (platform/core/ShippedData.h), so an installed tree also
# works after it was moved. <subfolder> "." means the data folder itself.
include(GNUInstallDirs)

function(velmar_ship_data program subfolder)
  set(_outputs)
  if(subfolder STREQUAL ".")
    set(_build_dir ${CMAKE_CURRENT_BINARY_DIR})
    set(_install_dir ${CMAKE_INSTALL_DATADIR}/${program})
  else()
    set(_build_dir ${CMAKE_CURRENT_BINARY_DIR}/${subfolder})
    set(_install_dir ${CMAKE_INSTALL_DATADIR}/${program}/${subfolder})
  endif()
  foreach(_file ${ARGN})
    get_filename_component(_name ${_file} NAME)
    set(_out ${_build_dir}/${_name})
    add_custom_command(OUTPUT ${_out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${_build_dir}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${_out}
                       DEPENDS ${_file}
                       VERBATIM)
    list(APPEND _outputs ${_out})
  endforeach()
  string(MAKE_C_IDENTIFIER "${program}_data_${subfolder}" _target)
  add_custom_target(${_target} DEPENDS ${_outputs})
  add_dependencies(${program} ${_target})
  install(FILES ${ARGN} DESTINATION ${_install_dir})
endfunction()
