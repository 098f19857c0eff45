/* tarlib_from_c.c: the archive library's public header compiles as plain C. */
#include "archive/tarlib.h"

int tarlib_record_size_from_c(void)
{
    return (int)sizeof(TarMemberRecord);
}
