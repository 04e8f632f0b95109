#include "app/find_command.h"

#include "app/exit_codes.h"

int RunFind(const FindRequest&, std::ostream&, std::ostream& err, ResultForm) {
  err << "Zentrik: --find is not built yet\n";
  return EXIT_FAILED;
}
