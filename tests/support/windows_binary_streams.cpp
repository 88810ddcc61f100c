// In text mode, Windows would end the input at a Ctrl+Z and add a carriage return to every line.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

[[gnu::constructor]] static void use_binary_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}
