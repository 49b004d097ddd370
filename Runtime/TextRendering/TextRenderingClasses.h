#pragma once

// Registers the text library's classes (the font) and its module before the class and module
// lists run; once.
void RegisterTextRenderingClasses();
