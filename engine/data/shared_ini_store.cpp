/*
 * Holds the process's single store, built on the first instance() call.
 */
#include "engine/data/shared_ini_store.h"

SharedIniStore& SharedIniStore::instance()
{
    static SharedIniStore store;
    return store;
}
