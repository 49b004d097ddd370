#pragma once

// Registers the text library's classes (the font) before the class list runs; once.
void RegisterTextRenderingClasses();
