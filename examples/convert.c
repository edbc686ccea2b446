/* A small C program over libtsuzurion: each line of standard input (UTF-8) is read as a name and
 * written as "reading<TAB>romaji" in passport spelling. With --plain the lines are ordinary
 * text and the romaji keeps every kana (SATOU). A line that cannot be converted is written empty,
 * its reason goes to standard error, and the exit status becomes 1.
 *
 * Build against the installed package:
 *   cc convert.c $(pkg-config --cflags --libs tsuzurion) -o convert */
#define _POSIX_C_SOURCE 200809L /* getline */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tsuzurion/tsuzurion.h>

int main(int argc, char** argv) {
  int plain = argc > 1 && strcmp(argv[1], "--plain") == 0;
  tsuzurion_converter* converter = NULL;
  char* error = NULL;
  if (tsuzurion_converter_new(plain ? 0 : TSUZURION_NAMES,
                              plain ? TSUZURION_PASSPORT_OFF : TSUZURION_PASSPORT_OMIT, NULL,
                              &converter, &error) != TSUZURION_OK) {
    fprintf(stderr, "convert: %s\n", error);
    tsuzurion_string_free(error);
    return 2;
  }
  int status = 0;
  char* line = NULL;
  size_t capacity = 0;
  ssize_t length;
  unsigned long number = 0;
  while ((length = getline(&line, &capacity, stdin)) != -1) {
    ++number;
    if (length > 0 && line[length - 1] == '\n')
      line[--length] = '\0';
    tsuzurion_result* result = NULL;
    if (tsuzurion_convert(converter, line, (size_t)length, &result, &error) != TSUZURION_OK) {
      fprintf(stderr, "convert: line %lu: %s\n", number, error);
      tsuzurion_string_free(error);
      status = 1;
      putchar('\n');
      continue;
    }
    printf("%s\t%s\n", tsuzurion_result_reading(result), tsuzurion_result_romaji(result));
    tsuzurion_result_free(result);
  }
  free(line);
  tsuzurion_converter_free(converter);
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "convert: cannot write the output\n");
    return 2;
  }
  return status;
}
