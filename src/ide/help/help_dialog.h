// The help viewer: one topic at a time, with links, a history and a search through all topics.
#pragma once

#include <string_view>

// Opens the viewer at its start topic, or activates it as it is.
void CreateHelpDialog();

// Shows the topic of a keyword, and searches for any other word; an empty one gives the start
// topic. False if there are no help files to show.
bool OpenHelpOnWord(std::string_view word);
