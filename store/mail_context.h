#pragma once
// Parser context fields used only by the mail recognisers.

namespace miruka {

struct MailContext {
    int unused = 0;
};

}  // namespace miruka
