// The interface's words, replaceable by the user's "lang.ini".
#pragma once

namespace kiv {

struct App;

void loadInterfaceWords(App& app);

}  // namespace kiv
