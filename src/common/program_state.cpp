/*
 * Defines the one ProgramState instance that the header declares extern.
 */
#include "common/program_state.h"

ProgramState g_state;
