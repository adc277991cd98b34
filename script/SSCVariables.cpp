/*
 * Holds the shared variable table, built on the first call.
 */
#include "SSCVariables.h"

SSCVariableTable& GetSSCVariables() {
    static SSCVariableTable table;
    return table;
}
