/* The floor for any file-to-file tool: read the whole file and write it out.
 * With --durable it saves the way the compressor does: into a temporary file
 * beside the target, flushed to disk (fdatasync), then renamed over it. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    int durable = argc == 4 && strcmp(argv[1], "--durable") == 0;
    if (argc != 3 && !durable)
        return 2;
    const char *source = argv[argc - 2];
    const char *target = argv[argc - 1];
    FILE *in = fopen(source, "rb");
    if (!in || fseek(in, 0, SEEK_END) != 0)
        return 1;
    long size = ftell(in);
    rewind(in);
    char *data = malloc(size > 0 ? (size_t)size : 1);
    if (!data || fread(data, 1, (size_t)size, in) != (size_t)size)
        return 1;
    fclose(in);
    if (!durable) {
        FILE *out = fopen(target, "wb");
        if (!out || fwrite(data, 1, (size_t)size, out) != (size_t)size || fclose(out) != 0)
            return 1;
        free(data);
        return 0;
    }
    size_t len = strlen(target);
    char *temp = malloc(len + 8);
    if (!temp)
        return 1;
    memcpy(temp, target, len);
    memcpy(temp + len, ".XXXXXX", 8);
    int fd = mkstemp(temp);
    if (fd < 0)
        return 1;
    for (long done = 0; done < size;) {
        ssize_t n = write(fd, data + done, (size_t)(size - done));
        if (n <= 0)
            return 1;
        done += n;
    }
    if (fdatasync(fd) != 0 || close(fd) != 0 || rename(temp, target) != 0)
        return 1;
    free(temp);
    free(data);
    return 0;
}
