// cp866text: a readable UTF-8 text file into the CP866 text the program reads (lines ended
// by CR LF), as the institution name file nazv is installed.
//
//   cp866text SOURCE OUTPUT
//
// A source holding a character CP866 lacks, or a control character, is refused
// ("SOURCE:LINE: error: ...", exit code 1, nothing written).
#include <fstream>
#include <iostream>

#include "tools/text_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp866text SOURCE OUTPUT\n";
    return 2;
  }
  std::string text;
  try {
    text = tools::cp866_text(argv[1]);
  } catch (const tools::SourceError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": error: cannot be written\n";
    return 1;
  }
  return 0;
}
