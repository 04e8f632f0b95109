# Writes OUTPUT, a C++ source that defines the span NAME over the bytes of
# INPUT. Run by the build with cmake -P whenever INPUT changes.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"res/embedded_images.h\"\n\n"
  "namespace {\n\nconst unsigned char kBytes[] = {\n  ${bytes}\n};\n\n}  // namespace\n\n"
  "const std::span<const unsigned char> ${NAME}(kBytes);\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
