// The shipped network file, placed in the program's read-only data by the
// assembler, so that a fresh build plays with it. The build names the file
// (MARLIX_NETWORK_FILE) and rebuilds this object when it changes.
#ifndef MARLIX_NETWORK_FILE
#error "the build names the network file to embed in MARLIX_NETWORK_FILE"
#endif

__asm__(
    ".section .rodata\n"
    ".balign 64\n"
    ".globl marlix_embedded_network\n"
    "marlix_embedded_network:\n"
    ".incbin \"" MARLIX_NETWORK_FILE
    "\"\n"
    ".globl marlix_embedded_network_end\n"
    "marlix_embedded_network_end:\n"
    ".byte 0\n"
    ".previous\n");
