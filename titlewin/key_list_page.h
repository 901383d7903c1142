#pragma once
// The help page of the keys (topic 33000): every key of keyboard table 99 with what it
// does in the title window and in an article window, made from the keyboard table and
// the menus the program itself uses, so that the page never tells another story.
#include <string>

namespace miruka {

constexpr int kKeyListTopic = 33000;

// The page as UTF-8 HTML.
std::string KeyListPage();

}  // namespace miruka
