#pragma once
// Help topics of the title window's commands, used by the context-help mode (F1 on a
// highlighted menu item opens the command's topic instead of running it).

namespace miruka {

// The topic of a command, or 0 for a command that has no topic and always runs.
// The recent-file commands return 0 here: they show topic 4001 only after
// their own check that the file exists.
int HelpTopicOf(int command);

constexpr int kRecentFileTopic = 4001;

}  // namespace miruka
