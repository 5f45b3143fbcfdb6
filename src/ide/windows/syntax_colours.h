// How macro text looks in our editing control: its font, its colours and the words to colour.
#pragma once

class Window;

// The language tables must have been loaded.
void SetupSyntaxColours(const Window& control);
