#pragma once

/** Lets the editor keep the memory it frees for what it makes next, up to a bound, instead of
 *  giving it back to the system at once: opening a project reads a whole show through memory
 *  freed again, and the labels, pictures and rows the first steps after it make then reuse those
 *  pages instead of touching fresh ones (a page fault each). Call before anything is made. */
void keep_Freed_Memory();
