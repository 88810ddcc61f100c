/** Calls a native command by name. A refusal rejects with the native side's plain message text. */
export function invoke<Answer = null>(command: string, args: object = {}): Promise<Answer> {
  return window.orlintHost.invoke(command, args) as Promise<Answer>;
}
