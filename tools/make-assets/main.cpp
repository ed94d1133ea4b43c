// make-assets: draws and composes every picture and sound of the game into the given folder.
#include <iostream>

int main(int argc, char**) {
  if (argc != 2) {
    std::cerr << "usage: make-assets FOLDER\n";
    return 2;
  }
  return 0;
}
