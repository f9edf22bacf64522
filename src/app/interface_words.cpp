#include "app/interface_words.h"

#include "app/app.h"

namespace kiv {

// The built-in words serve until "lang.ini" is read.
void loadInterfaceWords(App&) {}

}  // namespace kiv
