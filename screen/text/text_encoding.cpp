#include "text_encoding.h"

#include "shown_text.h"

bool textIsUtf8() {
    return localeTakesUtf8();
}
