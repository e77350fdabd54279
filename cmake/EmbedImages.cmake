# cmake -DDIR=<folder of <number>.svg files> -DOUT=<file.cpp> -P EmbedImages.cmake
# Writes a source file that holds every picture of DIR as bytes and lists them by number for
# ImageResources() (resources/resources.h).
file(GLOB images ${DIR}/*.svg)
list(SORT images)
set(arrays "")
set(entries "")
foreach(image ${images})
  get_filename_component(number ${image} NAME_WE)
  file(READ ${image} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kImage${number}[] = {${bytes}};\n")
  string(APPEND entries "    {${number}, kImage${number}, sizeof kImage${number}},\n")
endforeach()
file(WRITE ${OUT}.new
"// Generated from resources/images by cmake/EmbedImages.cmake; edit the SVG files instead.
#include \"resources/resources.h\"

namespace {
${arrays}
constexpr TImageResource kImages[] = {
${entries}};
}  // namespace

std::span<const TImageResource> ImageResources() {
  return kImages;
}
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
