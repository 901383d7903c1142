/*
 * Puts fixed words before the display form that FileNameText makes of the name.
 */
#include "titlewin/text/open_messages.h"

#include "store/cp932_text.h"

namespace miruka {

std::string CouldNotOpenText(const std::string& fileName)
{
    return "Could not open\r\n\r\n" + FileNameText(fileName);
}

}  // namespace miruka
