#pragma once

/** Lets the editor keep the memory it frees for what it makes next, up to a bound, instead of
 *  giving it back to the system at once: opening a project reads a whole show through memory
 *  freed again, and the labels, pictures and rows the first steps after it make then reuse those
 *  pages instead of touching fresh ones (a page fault each). Call before anything is made. */
void keep_Freed_Memory();
/** Touches a few megabytes of the heap and frees them again, kept: the label pictures and
 *  working rooms the first paints and selections after a show is read take pages already at
 *  hand instead of a page fault each, where the show was too small for its reading to free
 *  as much. Does nothing unless keep_Freed_Memory() was called. */
void make_Memory_Ready();
