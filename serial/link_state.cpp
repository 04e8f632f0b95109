/*
 * Defines the one link record, which starts without port or reader.
 */
#include "serial/link_state.h"

LinkState theLink;
