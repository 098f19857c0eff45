/* include_libconv_from_c.c - the public header of the conversion library compiles as C. */
#include "conv/libconv.h"

int velquen_libconv_header_is_c(void);

int velquen_libconv_header_is_c(void)
{
    return LIBCONV_NO_ERROR;
}
