/* Added to the default linker script of the stub. The startup objects and the runtime libraries
   come with unwind tables; the stub carries no exception runtime and nothing in it unwinds, so the
   link leaves them out (about 2.5 KB). */
SECTIONS
{
  /DISCARD/ : { *(.eh_frame) }
}
INSERT BEFORE .rdata;
