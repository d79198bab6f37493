# lectern_embed_book(TARGET BOOK_DIR): packs the book folder BOOK_DIR with lectern-pack and
# puts the package into TARGET's own section .rsrc after every link, so that the
# executable reads its book the way a real book executable does.
find_program(LECTERN_OBJCOPY objcopy REQUIRED)

function(lectern_embed_book target book_dir)
    file(GLOB_RECURSE book_files CONFIGURE_DEPENDS ${book_dir}/*)
    set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.book.res)
    add_custom_command(OUTPUT ${res}
        COMMAND lectern-pack build ${book_dir} -o ${res}
        DEPENDS lectern-pack ${book_files}
        COMMENT "Packing ${book_dir}"
        VERBATIM)
    add_custom_target(${target}_book DEPENDS ${res})
    add_dependencies(${target} ${target}_book)
    # Relinking also happens when only the book changed.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${res})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${LECTERN_OBJCOPY} --remove-section .rsrc --add-section .rsrc=${res}
                --set-section-flags .rsrc=readonly,noload $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()

# lectern_pack_book(OUTPUT BOOK_DIR): the book executable OUTPUT (in the build folder) made
# from the viewer and the book folder BOOK_DIR, with the book's media beside it.
function(lectern_pack_book output book_dir)
    file(GLOB_RECURSE book_files CONFIGURE_DEPENDS ${book_dir}/*)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${output}
        COMMAND lectern-pack build ${book_dir} -o ${PROJECT_BINARY_DIR}/${output}
                --viewer $<TARGET_FILE:lectern-viewer> --copy-ext
        DEPENDS lectern-pack lectern-viewer ${book_files}
        COMMENT "Packing ${book_dir} into ${output}"
        VERBATIM)
    add_custom_target(${output}_book ALL DEPENDS ${PROJECT_BINARY_DIR}/${output})
endfunction()
