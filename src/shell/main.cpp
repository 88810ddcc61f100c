#include "shell/run.h"

int main() {
  orlint::app_main();
}
