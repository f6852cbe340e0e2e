# cmake -DPACK=DIR -P CheckAssetPack.cmake: a cross build's programs cannot draw the asset pack
# on this machine, so it reads the one the host's tools built (make test-arm64 builds it first).
foreach(_file .artgen-stamp level01.bin Localized_en fonts/Blogger_Sans.otf music_main.mp3)
  if(NOT EXISTS ${PACK}/${_file})
    message(FATAL_ERROR "no asset pack in ${PACK} (${_file} is missing): build it with the host's "
                        "tools first: cmake --preset release && cmake --build --preset release "
                        "--target tolvane_assets")
  endif()
endforeach()
